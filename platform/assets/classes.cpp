#include "platform/assets/classes.hpp"

namespace kb {

void register_platform_classes(Registry& /*registry*/) {}

}  // namespace kb
