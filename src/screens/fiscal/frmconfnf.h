#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

class QTimer;

namespace Ui {
class Tfrmconfnf;
}

namespace zop::screens {

// What every electronic fiscal document of the shop shares (`confignf`)
// and how this terminal reaches its certificate (`path`); the way into the
// transmission settings.
class Tfrmconfnf : public Screen {
    Q_OBJECT
public:
    explicit Tfrmconfnf(QWidget* parent = nullptr);
    ~Tfrmconfnf() override;


protected:
    void load() override;

private:
    void attachKeyRules();
    void save();
    void chooseCertificate();
    void retypeNationalTaxes();
    void showSerialStatus();
    void showFileStatus();
    void sendTestEmail();
    void testSefaz();

    std::unique_ptr<Ui::Tfrmconfnf> ui_;
    DatasetStore confignf_;
    DatasetStore path_;
    const Binder& regime_;
    const Binder& certificateAccess_;
    const Binder& settings_;
    const Binder& taxReform_;
    // Status lines follow typing after a short pause, not at every key.
    QTimer* serialStatusTimer_;
    QTimer* fileStatusTimer_;
};

} // namespace zop::screens
