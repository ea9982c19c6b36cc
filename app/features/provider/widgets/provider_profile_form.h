#pragma once
// ProviderProfileForm: "Display name" (required, 200 characters), "Subjects you teach",
// "About you", "Credentials" and "Save profile" ("Saving…" while the page saves). Starts with
// the profile's texts; blank optional fields are sent as absent. A failed save shows its
// sentence under the button and keeps what was typed.
//
// Keys: "provider-profile-form", "provider-profile-name", "provider-profile-subjects",
// "provider-profile-bio", "provider-profile-credentials", "provider-profile-save",
// "provider-profile-error".
#include <QWidget>

#include <memory>

namespace qm {

class ProviderClassesController;
class QMTextArea;
class QMTextField;

class ProviderProfileForm : public QWidget
{
    Q_OBJECT
public:
    explicit ProviderProfileForm(std::shared_ptr<ProviderClassesController> controller,
                                 QWidget* parent = nullptr);

private:
    void submit();

    std::shared_ptr<ProviderClassesController> _controller;
    QMTextField* _name;
    QMTextField* _subjects;
    QMTextArea* _bio;
    QMTextArea* _credentials;
};

} // namespace qm
