#pragma once
// The information tabs of the one-channel page (SSTab1): the alarm tab and the
// other-information tab, their build, captions and refresh. Their controls are the
// page's own members; these fill them in.

class OneChannelPage;
class QLabel;
class QTabWidget;
class QWidget;
struct Model;

namespace infotabs {

// A lamp of the one-channel page: a small fixed box whose fill shows the state.
QLabel *lamp(QWidget *parent);

// SSTab1 with both tabs, on the page.
QTabWidget *build(OneChannelPage &p);
void setCaptions(OneChannelPage &p);

// The tabs for channel ch (0..94).
void refreshAlarms(OneChannelPage &p, const Model &m, int ch);
void refreshOther(OneChannelPage &p, const Model &m, int ch);

} // namespace infotabs
