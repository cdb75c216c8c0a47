#include "game/registry.hpp"

#include "game/ads/reklam_kontrol.hpp"
#include "game/ads/rewarded_skin_ads.hpp"
#include "game/ball/ball_motion.hpp"
#include "game/ball/ball_skin.hpp"
#include "game/ball/cues.hpp"
#include "game/camera/follow.hpp"
#include "game/camera/level_camera.hpp"
#include "game/hazards/contact_hazards.hpp"
#include "game/hazards/freeze_gun.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/straight_shots.hpp"
#include "game/hazards/turret_knockout.hpp"
#include "game/hazards/turrets.hpp"
#include "game/outcome/level20.hpp"
#include "game/outcome/level_complete.hpp"
#include "game/outcome/retry.hpp"
#include "game/progress/loading_sound.hpp"
#include "game/progress/main_menu.hpp"
#include "game/progress/save_system.hpp"

namespace kb {

void register_game_classes(Registry& r, const LevelPlan& levels) {
  // ball
  r.add<BallMv2D>("BallMv2D");
  r.add<BallSpriteScript>("BallSpriteScript");
  r.add<JumpAnimActive>("JumpAnimActive");
  r.add<DownAnimActive>("DownAnimActive");
  r.add<JumpFollow>("JumpFollow");
  r.add<DownFollow>("DownFollow");
  // camera
  r.add<Follow>("Follow");
  r.add<LookAt>("LookAt");
  r.add<CamFallow>("CamFallow");
  r.add<CamFallow2>("CamFallow2");
  // hazards
  r.add<ShootingScript>("ShootingScript");
  r.add<ShootingScript4>("ShootingScript4");
  r.add<ShootingScript2>("ShootingScript2");
  r.add<Level20Shooting>("Level20Shooting");
  r.add<ShootingScript3>("ShootingScript3");
  r.add<ElectricGun>("ElectricGun");
  r.add<Destroy>("Destroy");
  r.add<DestroyTuzak>("DestroyTuzak");
  r.add<FireGun>("FireGun");
  r.add<FireGun2>("FireGun2");
  r.add<GucDalgasi>("GucDalgasi");
  r.add<BoxTransport>("BoxTransport");
  // outcome
  r.add<Retry>("Retry");
  r.add<LevelComplate>("LevelComplate");
  r.add<Level20TuzakAnim>("Level20TuzakAnim");
  r.add<Level20anim1>("Level20anim1");
  r.add<Level20anim2>("Level20anim2");
  r.add<Level20Retry>("Level20Retry");
  // progress
  r.add<SaveSystem>("SaveSystem", levels);
  r.add<MainMenuScript>("MainMenuScript", levels);
  r.add<Loading>("Loading");
  r.add<Sound>("Sound");
  // ads
  r.add<BeachBallAds>("BeachBallAds");
  r.add<ShieldBallAd>("ShieldBallAd");
  r.add<WorldBallAd>("WorldBallAd");
  r.add<BladeBallAds>("BladeBallAds");
  r.add<ReklamKontrol>("ReklamKontrol");
}

}  // namespace kb
