#pragma once

namespace hc {
class Scene;
}

namespace hc::scenes {

// The developer sandbox with the whole ad layer: ManagerAds and its native-ad bridges, remote
// configuration and attribution, a cover for full-screen ads, the ads-not-ready notice, and a
// panel of buttons that call the game's ad operations (see AdsDemoPanel). Headless runs play the
// panel on their own, as a soak of every ad path.
inline constexpr const char* kAdsSandboxSceneName = "AdsSandbox";
inline constexpr int kAdsSandboxBuildIndex = 3;

void BuildAdsSandbox(Scene& scene);
void RegisterAdsSandboxScene();

}  // namespace hc::scenes
