// The application library's native entry (the engine table a host without Qt uses), driven
// the way the Windows host drives it, here without a parent window.
#include "app/app_entry.h"
#include "mascot/reduced_motion.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QWidget* hostContent()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("hostContent")) return widget;
    return nullptr;
}

void countFrame(void* context) { ++*static_cast<int*>(context); }

TEST(NativeEngine, StartsTheApplicationInItsViewReportsTheFrameAndReleases)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());

    const QmEngineFunctions* engineTable = qm_engine_functions();
    ASSERT_NE(engineTable, nullptr);
    EXPECT_EQ(engineTable->structSize, sizeof(QmEngineFunctions));
    EXPECT_EQ(engineTable->create(nullptr, nullptr, 640, 480), nullptr);
    EXPECT_EQ(engineTable->handedOver(), 0); // no project is a failure, not a hand-over

    const char* argv[] = {"--first", "second with blank", nullptr};
    QmEngineProject project{};
    project.assetsPath = L"/opt/app/data/assets";
    project.icuDataPath = L"/opt/app/data/icudtl.dat";
    project.appLibraryPath = L"/opt/app/data/app.so";
    project.entryPoint = "";
    project.argc = 2;
    project.argv = argv;

    QmEngine* engine = engineTable->create(nullptr, &project, 640, 480);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engineTable->handedOver(), 0);
    EXPECT_NE(engineTable->viewWindow(engine), nullptr);
    QPointer<QWidget> content = hostContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->size(), QSize(640, 480));
    EXPECT_FALSE(content->findChildren<QWidget*>().isEmpty()); // the application's root view

    // A registrar per name, the same one when asked again.
    QmPluginRegistrar* links = engineTable->registrarForPlugin(engine, "app_links");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(engineTable->registrarForPlugin(engine, "app_links"), links);
    EXPECT_NE(engineTable->registrarForPlugin(engine, "crash_reporter"), links);
    engineTable->registerPlugin(links);

    int frames = 0;
    engineTable->setNextFrameCallback(engine, &countFrame, &frames);
    engineTable->forceRedraw(engine);
    EXPECT_EQ(frames, 0); // never inside the call
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 5000));
    // Once per callback: a later frame (made on the next turn of the loop) does not call it again.
    engineTable->forceRedraw(engine);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 1);

    intptr_t result = 0;
    EXPECT_EQ(engineTable->handleTopLevelMessage(engine, nullptr, 0x0001, 0, 0, &result), 0);
    engineTable->reloadSystemFonts(engine);
    engineTable->resyncOutputStreams();

    engineTable->release(engine);
    EXPECT_TRUE(content.isNull());
}

TEST(NativeEngine, TheHostsAnimationSettingBecomesThePlatformAnswer)
{
    const QmEngineFunctions* engineTable = qm_engine_functions();
    ASSERT_NE(engineTable->setReducedMotion, nullptr);
    const struct
    {
        int32_t told;
        std::optional<bool> answer;
    } cases[] = {
        {QM_REDUCED_MOTION_ON, true},
        {QM_REDUCED_MOTION_OFF, false},
        {QM_REDUCED_MOTION_UNKNOWN, std::nullopt},
    };
    for (const auto& c : cases) {
        engineTable->setReducedMotion(c.told); // needs no engine: the host tells it before `create`
        EXPECT_EQ(qm::platformReducedMotion(), c.answer) << c.told;
    }
}

} // namespace
