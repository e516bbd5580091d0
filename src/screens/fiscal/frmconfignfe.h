#pragma once

#include "nfesettingsscreen.h"

#include <memory>

namespace Ui {
class Tfrmconfignfe;
}

namespace zop::screens {

// How this terminal prints the NF-e, the NF-e counter and series, and the
// shop's NF-e defaults (complementary information, ICMS credit message,
// services and expenses as items, default codes, interstate sharing).
class Tfrmconfignfe : public NfeSettingsScreen {
    Q_OBJECT
public:
    explicit Tfrmconfignfe(QWidget* parent = nullptr);
    ~Tfrmconfignfe() override;

protected:
    void load() override;

private:
    std::unique_ptr<Ui::Tfrmconfignfe> ui_;
};

} // namespace zop::screens
