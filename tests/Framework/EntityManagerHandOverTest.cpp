// Handing a live entity to another owner: ForgetEntity takes it out of every list of the manager,
// which then neither updates, draws nor deletes it, even when it happens while the manager walks
// its lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/EntityManager.h"
#include "Support/EntityProbe.h"

using TestSupport::ProbeEntity;

namespace {

class EntityManagerHandOverTest : public ::testing::Test {
protected:
    std::vector<std::string> Heard(const std::string& name) const {
        std::vector<std::string> heard;
        for (const std::string& line : journal)
            if (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0 &&
                line[line.size() - name.size() - 1] == ':')
                heard.push_back(line.substr(0, line.size() - name.size() - 1));
        return heard;
    }
    bool Listed(const TessikFramework::CEntity* entity) const {
        const EntityManager& m = engine.Manager();
        for (const auto* list : {&m.GetEntities(), &m.GetPending(), &m.GetRenderList()})
            if (std::find(list->begin(), list->end(), entity) != list->end()) return true;
        return false;
    }

    std::vector<std::string> journal;  // outlives the probes
    TestSupport::EntityTestEngine engine;
};

TEST_F(EntityManagerHandOverTest, AnAdoptedOrPendingEntityHandedOverIsLeftAlone) {
    std::unique_ptr<ProbeEntity> adopted(engine.Add(new ProbeEntity("adopted", &journal)));
    engine.Frame();
    std::unique_ptr<ProbeEntity> pending(engine.Add(new ProbeEntity("pending", &journal)));
    ASSERT_TRUE(adopted->IsInRenderList());

    engine.Manager().ForgetEntity(adopted.get());
    engine.Manager().ForgetEntity(pending.get());
    EXPECT_FALSE(Listed(adopted.get()));
    EXPECT_FALSE(Listed(pending.get()));
    EXPECT_FALSE(adopted->IsInRenderList());
    journal.clear();
    engine.Frame();
    EXPECT_TRUE(journal.empty());
    // The manager's end deletes neither: the unique pointers do, and ASan would see a second delete.
    engine.DeleteManager();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EntityManagerHandOverTest, AnEntityHandedOverDuringTheWalksIsSkippedFromThenOn) {
    std::unique_ptr<ProbeEntity> later;
    auto* first = engine.Add(new ProbeEntity("first", &journal));
    later.reset(engine.Add(new ProbeEntity("later", &journal)));
    auto* drawer = engine.Add(new ProbeEntity("drawer", &journal));
    engine.Frame();
    first->onUpdate = [&](float) { engine.Manager().ForgetEntity(later.get()); };
    journal.clear();
    engine.Frame();
    EXPECT_EQ(std::vector<std::string>{}, Heard("later"));
    EXPECT_FALSE(Listed(later.get()));
    EXPECT_EQ(std::vector<std::string>({"update", "render"}), Heard("drawer"));

    // In the render pass: what was drawn first hands over what would be drawn after it.
    first->onUpdate = nullptr;
    engine.Manager().AddEntity(later.get());
    engine.Frame();
    first->onRender = [&] { engine.Manager().ForgetEntity(later.get()); };
    journal.clear();
    engine.Frame();
    EXPECT_EQ(std::vector<std::string>({"update"}), Heard("later"));
    EXPECT_FALSE(Listed(later.get()));
    (void)drawer;
}

}  // namespace
