// A recorded session in the browser: with ?record in the address the game records the whole
// session in memory and offers it as a file (Save session on the pause panel, or Shift+R), so
// that a player can send the exact run that went wrong. The game calls Module.kbOfferSession
// once it records.
Module.kbDownloadSession = function () {
  var text = Module.ccall('kb_session_recording', 'string', [], []);
  if (!text) return false;
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = 'knockball-' + new Date().toISOString().replace(/[:.]/g, '-') + '.session';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  return true;
};

Module.kbOfferSession = function () {
  document.addEventListener('keydown', function (e) {
    if (e.shiftKey && (e.key === 'R' || e.key === 'r')) Module.kbDownloadSession();
  });
};
