#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "AllowedDataFolder.h"
#include "EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/DataReader.h"
#include "engine/physics/Collider.h"
#include "engine/platform/AssetDirectory.h"
#include "game/Core/SoundManager.h"
#include "scenes/SceneList.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// The scene list against an asset folder whose Game.json is this test's own small one (the real
// sounds, sprites, fonts and layers beside it).
class SceneListTest : public EngineTest {
 protected:
  SceneListTest() {
    root_ = fs::temp_directory_path() / ("housecat-scenelist-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    const fs::path real = HOUSECAT_ASSETS_DIR;
    for (const char* d : {"physics", "sprites", "fonts", "sounds", "anim", "strings", "prefabs",
                          "ads", "items", "videos"})
      fs::create_directory_symlink(real / d, root_ / d);
    fs::copy_file(real / "scenes" / "Home.json", root_ / "scenes" / "Home.json");
    fs::copy_file(fs::path(HOUSECAT_FIXTURES_DIR) / "scenes" / "Game.json",
                  root_ / "scenes" / "Game.json");
    AssetDirectory::SetOverride(root_);
    scenes::RegisterScenes();
  }
  ~SceneListTest() override {
    DataReader::DisallowFolder(HOUSECAT_ASSETS_DIR);
    AssetDirectory::SetOverride({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The symlinked folders resolve into the real asset folder, which the reader must be allowed.
  hc::test::AllowedDataFolder allowReal_{HOUSECAT_ASSETS_DIR};
  fs::path root_;
};

TEST_F(SceneListTest, TheGamesScenesLoadFromTheirFilesByNameAndIndex) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);  // Home, Game and the two sandboxes
  EXPECT_EQ(scenes::FindScene("Home")->buildIndex, 0);
  EXPECT_EQ(scenes::FindScene("Game")->buildIndex, 1);
  EXPECT_STREQ(scenes::StartScene().name, "Home");

  SceneManager::LoadScene("Game");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  GameObject* floor = GameObject::Find("Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_NE(floor->GetComponent<BoxCollider>(), nullptr);
  auto* sound = FindObjectOfType<SoundManager>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->defaultAudioSourceFx(), GameObject::Find("Fx")->GetComponent<AudioSource>());

  SceneManager::LoadScene(0);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
  EXPECT_NE(GameObject::Find("HomeManager"), nullptr);
  EXPECT_EQ(GameObject::Find("Floor"), nullptr);
  // The ad layer traces its consent steps ("CMP: ...") at error level; nothing else may be one.
  for (const auto& e : log.entries())
    if (e.message.rfind("CMP: ", 0) != 0) {
      EXPECT_NE(e.level, LogLevel::Error) << e.message;
    }
}

}  // namespace
}  // namespace hc::test
