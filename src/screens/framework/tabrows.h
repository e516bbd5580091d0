#pragma once

class QTabWidget;

namespace zop::screens {

// A page control with more pages than one row of tabs shows whole: its tabs
// stand in rows of `perRow` above the pages, each caption whole, and the
// one of the page shown is pressed. Choosing a tab shows its page, as a
// click on the page control's own tab would.
void showTabsInRows(QTabWidget& pages, int perRow);

} // namespace zop::screens
