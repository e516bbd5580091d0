#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmetiquetadora;
}

namespace zop::screens {

class ScaleReadingTest;

// General settings and peripherals: the IP camera with its snapshot, the
// checkout scale with its live weight test, the weighing mask of the shop,
// the LPG percentages and purchase option of the shop, and this terminal's
// options and integrations.
class Tfrmetiquetadora : public Screen {
    Q_OBJECT
public:
    explicit Tfrmetiquetadora(QWidget* parent = nullptr);
    ~Tfrmetiquetadora() override;


    // Closing by any way ends the scale test and closes its port.
    void done(int result) override;

protected:
    void load() override;

private:
    void save();
    void takeSnapshot();
    void toggleScaleTest();
    void showUnsavedBesideHeading();

    std::unique_ptr<Ui::Tfrmetiquetadora> ui_;
    DatasetStore path_;
    StatementStore sistema_;
    StatementStore confignf_;
    // In the order of the load, which moves between the tables.
    const Binder& camera_;
    const Binder& weighingMask_;
    const Binder& checkoutScale_;
    const Binder& purchaseOption_;
    const Binder& productOptions_;
    const Binder& lpgPercentages_;
    const Binder& integration_;
    ScaleReadingTest* scaleTest_ = nullptr;
};

} // namespace zop::screens
