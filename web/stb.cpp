// The desktop links Debian's libstb, which carries these implementations; the browser build
// has no such library, so they are compiled here, once.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
