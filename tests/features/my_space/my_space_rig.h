#pragma once
// The My Space pages and the resource list over the screen harness: the class-space rig (demo
// service, a signed-in demo account, the application's routes without guards) with the
// resource and question-bank services on top, every service sending through the application's
// response cache (over an in-memory store). Shots go to shots/my_space/.
#include "app/core/resources/resource_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/resources_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "saved_answers.h"
#include "spaces_rig.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>

#include <QMenu>
#include <QTest>

#include <atomic>
#include <thread>

namespace qm::test {

class MySpaceScreens : public SpacesScreens
{
protected:
    void SetUp() override
    {
        SpacesScreens::SetUp();
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/my_space"));
        // Made before a test moves the temporary folder: the cache's files stay out of it.
        _saved = std::make_unique<SavedAnswers>();
    }

    // As in the application, the services' GET answers are saved on the device, and saved
    // copies answer as the cache hook lets them (a page's saved-only pass, an offline read).
    std::shared_ptr<qm::api::Transport> wrapTransport(std::shared_ptr<qm::api::Transport> inner) override
    {
        return _saved->wrap(std::move(inner));
    }
    // Forgets what the device saved of a path family, as a change there would.
    void forgetSaved(const QString& prefix) { _saved->forget(prefix); }

    void signInToMySpace(const char* email = demoStudentEmail)
    {
        signIn(email);
        ServiceRegistry& r = screen.registry();
        r.put(
            std::make_shared<ResourceService>(std::make_shared<qm::api::ResourcesApi>(transport), transport));
        QuestionBankService::Collaborators parts;
        parts.questions = std::make_shared<qm::api::QuestionsApi>(transport);
        parts.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
        parts.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
        parts.transport = transport;
        r.put(std::make_shared<QuestionBankService>(std::move(parts)));
    }

    void myShots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("my_space/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    // Types into a kit text field as a person would, over what it holds.
    bool enter(const QString& field, const QString& text)
    {
        auto* edit = screen.find<QMTextField>(field);
        if (!edit || !edit->isEnabled()) return false;
        edit->lineEdit()->setFocus(Qt::OtherFocusReason);
        edit->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(edit->lineEdit(), text);
        screen.settle();
        return true;
    }
    // A key pressed in a kit text field.
    bool pressIn(const QString& field, Qt::Key key)
    {
        auto* edit = screen.find<QMTextField>(field);
        if (!edit) return false;
        QTest::keyClick(edit->lineEdit(), key);
        screen.settle();
        return true;
    }

    // The entry of a row's menu by its label (null when the row or the entry is missing).
    QAction* menuEntry(const QString& menuButton, const QString& label)
    {
        QWidget* button = screen.find(menuButton);
        if (!button) return nullptr;
        auto* menu = button->findChild<QMenu*>();
        if (!menu) return nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == label) return action;
        return nullptr;
    }
    // Waits until the menu offers the entry and takes it, then runs it.
    bool choose(const QString& menuButton, const QString& label)
    {
        QAction* action = nullptr;
        if (!screen.waitUntil([&] {
                action = menuEntry(menuButton, label);
                return action && action->isEnabled();
            }))
            return false;
        action->trigger();
        return true;
    }
    // The JSON body of the last request to a route (an empty object when none came).
    QJsonObject lastBody(const std::string& method, const std::string& pattern)
    {
        const auto requests = screen.service().requestsTo(method, pattern);
        return requests.empty() ? QJsonObject{} : requests.back().json.object();
    }

private:
    std::unique_ptr<SavedAnswers> _saved;
};

} // namespace qm::test
