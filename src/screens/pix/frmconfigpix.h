#pragma once

#include "screens/framework/formbuilder.h"
#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmconfigpix;
}

namespace zop::screens {

class PageSet;
namespace pix {
struct ProviderPage;
}

// The PIX provider in use, the general PIX settings, each provider's
// credentials and the PIN pad's serial port, all fields of `path`. Each
// page shows the stored values whenever it becomes visible; a save writes
// the visible page only and the screen stays open.
class Tfrmconfigpix : public Screen {
    Q_OBJECT
public:
    explicit Tfrmconfigpix(QWidget* parent = nullptr);
    ~Tfrmconfigpix() override;

protected:
    void load() override;

private:
    void buildProviderPages();
    void buildProviderPage(const pix::ProviderPage& provider);
    void addRevealButtons(const Binder& binder);
    void connectFileButtons(const PageDecl& rows, const QWidget& page);
    void saveVisiblePixPage();
    void savePinPad();
    void detectPinPad();

    std::unique_ptr<Ui::Tfrmconfigpix> ui_;
    StatementStore path_;
    const Binder& general_;
    const Binder* pinPad_ = nullptr; // bound after the provider pages
    PageSet* pixPages_ = nullptr;   // owned by their page controls
    PageSet* outerPages_ = nullptr;
};

} // namespace zop::screens
