/*
 * Binds the class names that content files use to the C++ classes behind them. The quoted names
 * belong to the content and often differ from the class: SaveSystem, for instance, creates a
 * LevelLocks. Renaming a class is therefore free, while changing a string cuts off the content
 * that names it.
 */
#include "game/registry.hpp"

#include "game/ads/interstitial_request.hpp"
#include "game/ads/rewarded_skin_ads.hpp"
#include "game/ball/ball_motion.hpp"
#include "game/ball/ball_skin.hpp"
#include "game/ball/cues.hpp"
#include "game/camera/follow.hpp"
#include "game/camera/level_camera.hpp"
#include "game/hazards/contact_hazards.hpp"
#include "game/hazards/freeze_shot.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/straight_shots.hpp"
#include "game/hazards/turret_knockout.hpp"
#include "game/hazards/turrets.hpp"
#include "game/outcome/level20.hpp"
#include "game/outcome/level_complete.hpp"
#include "game/outcome/retry.hpp"
#include "game/progress/level_locks.hpp"
#include "game/progress/loading_sound.hpp"
#include "game/progress/main_menu.hpp"

namespace kb {

void register_game_classes(Registry& r, const LevelPlan& levels) {
  // ball
  r.add<BallMotion>("BallMv2D");
  r.add<BallSkins>("BallSpriteScript");
  r.add<JumpCue>("JumpAnimActive");
  r.add<DownCue>("DownAnimActive");
  r.add<JumpCueFollower>("JumpFollow");
  r.add<DownCueFollower>("DownFollow");
  // camera
  r.add<OffsetFollower>("Follow");
  r.add<LookAt>("LookAt");
  r.add<BallCamera>("CamFallow");
  r.add<ClimbCamera>("CamFallow2");
  // hazards
  r.add<Turret>("ShootingScript");
  // The numbers in the ShootingScript names are no guide to the kind of object: the plain name and
  // 4 are turrets, 2 is a bullet and 3 a homing rocket.
  r.add<StaggeredTurret>("ShootingScript4");
  r.add<Bullet>("ShootingScript2");
  r.add<FinaleBullet>("Level20Shooting");
  r.add<HomingRocket>("ShootingScript3");
  r.add<FreezeShot>("ElectricGun");
  r.add<TurretKnockout>("Destroy");
  r.add<Trap>("DestroyTuzak");
  r.add<Flame>("FireGun");
  r.add<FireZone>("FireGun2");
  r.add<PowerWaveStop>("GucDalgasi");
  r.add<BoxReset>("BoxTransport");
  // outcome
  r.add<LevelRetry>("Retry");
  // The spelling is the content's own and has to stay exactly as it is.
  r.add<LevelCompletion>("LevelComplate");
  r.add<FinaleSequence>("Level20TuzakAnim");
  r.add<FirstCage>("Level20anim1");
  r.add<SecondCage>("Level20anim2");
  r.add<FinaleRetry>("Level20Retry");
  // progress
  r.add<LevelLocks>("SaveSystem", levels);
  // Like the locks above, the menu takes the plan because its fields are numbered by level: a plan
  // of 20 gives level0 to level20 and Level1Vec to Level20Vec.
  r.add<MainMenu>("MainMenuScript", levels);
  r.add<LoadingScreen>("Loading");
  r.add<SoundSwitch>("Sound");
  // ads
  r.add<BeachBallAdverts>("BeachBallAds");
  r.add<ShieldBallAdverts>("ShieldBallAd");
  r.add<WorldBallAdverts>("WorldBallAd");
  r.add<BladeBallAdverts>("BladeBallAds");
  r.add<InterstitialRequest>("ReklamKontrol");
}

}  // namespace kb
