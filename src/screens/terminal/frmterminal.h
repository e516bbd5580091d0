#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"
#include "termfiles.h"

#include <memory>
#include <optional>

namespace Ui {
class Tfrmterminal;
}

namespace zop::screens {

// How this workstation sells as a counter or PDV terminal: the settings
// record of `path`, the shop-wide shift switch of `confignf` and the two
// term texts kept beside the system database.
class Tfrmterminal : public Screen {
    Q_OBJECT
public:
    explicit Tfrmterminal(QWidget* parent = nullptr);
    ~Tfrmterminal() override;

    // Whether a term text is still being read from the file service.
    bool readingTerms() const;

protected:
    void load() override;

private:
    void fillPaymentLists();
    void save();
    void openTefSettings();

    std::unique_ptr<Ui::Tfrmterminal> ui_;
    DatasetStore path_;
    StatementStore confignf_;
    // `path`, split where the load reads something else in between.
    const Binder& identifiersAndSwitches_;
    const Binder& tefFolder_;
    const Binder& paymentLists_;
    // `confignf`.
    const Binder& shopSwitch_;
    // Made once the form's controls exist.
    std::optional<TermFiles> terms_;
};

} // namespace zop::screens
