#pragma once

#include "nfesettingsscreen.h"

#include <memory>

namespace Ui {
class Tfrmconfignfce;
}

namespace zop::screens {

// The NFC-e settings: the CSC and its identifier, how this terminal prints
// the DANFCE, contingency and pending documents, the NFC-e counter and
// series, services and expenses as items, the cancellation reason and the
// default tax codes.
class Tfrmconfignfce : public NfeSettingsScreen {
    Q_OBJECT
public:
    explicit Tfrmconfignfce(QWidget* parent = nullptr);
    ~Tfrmconfignfce() override;

private:
    std::unique_ptr<Ui::Tfrmconfignfce> ui_;
};

} // namespace zop::screens
