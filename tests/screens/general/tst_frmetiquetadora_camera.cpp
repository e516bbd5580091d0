// The camera snapshot of the general settings screen against an HTTP peer
// on the loopback address: a small JPEG, errors, a slow or silent camera,
// bodies that are no picture, addresses that are no camera.
#include "support/closedport.h"
#include "support/http/httppeer.h"
#include "support/shop.h"

#include "common/network.h"
#include "common/workingfolder.h"
#include "screens/general/frmetiquetadora.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <atomic>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmetiquetadora;

namespace {

// Only the start of the message: noPicture compares with startsWith, so the screen may add details
// of the failure after it.
const QString cameraFailed = QStringLiteral("A câmera não enviou a imagem");
const QString notAPicture = QStringLiteral("A câmera respondeu, mas não com uma imagem JPEG.");

// Encodes a one-colour image in memory, in the format named. The default 64x48 has the same 4:3
// proportions as the 640x480 picture of the scaling test.
QByteArray picture(const char* format, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_RGB32);
    // The blue of 200 is what snapshotShownScaled looks for in the middle of the shown picture.
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

HttpPeer::Answer answer(int code, const QByteArray& reason, const QByteArray& body, const QByteArray& type,
                        int delayMs = 0)
{
    HttpPeer::Answer a;
    a.raw = rawhttp::reply("HTTP/1.1", code, reason, body, {{"Content-Type", type}});
    a.delayMs = delayMs;
    return a;
}

// A camera on 127.0.0.1 that answers every request alike and counts them.
class Camera {
public:
    // The handler keeps its own copy of the reply, so the argument may be a temporary. Port 0
    // leaves the choice of port to the system, which is why url() has to ask the peer for it.
    explicit Camera(HttpPeer::Answer reply)
        : peer_("127.0.0.1", 0, [this, reply](const QByteArray& request) {
              // The count and the request line change under the same lock that requests() and
              // firstLine() take on the test's thread.
              QMutexLocker lock(&mutex_);
              ++requests_;
              firstLine_ = rawhttp::requestLine(request);
              return reply;
          })
    {
    }
    QString url(const QString& path = "/snapshot.jpg") const
    {
        return QString("http://127.0.0.1:%1%2").arg(peer_.port()).arg(path);
    }
    int requests() const
    {
        QMutexLocker lock(&mutex_);
        return requests_;
    }
    QByteArray firstLine() const
    {
        QMutexLocker lock(&mutex_);
        return firstLine_;
    }

private:
    mutable QMutex mutex_; // the handler runs on the peer's thread
    int requests_ = 0;
    QByteArray firstLine_;
    // Must stay the last member: its handler uses the mutex, the count and the line, so these have
    // to exist before the peer can answer and outlive it when the camera is destroyed.
    HttpPeer peer_;
};

// A shown settings screen over its own shop. The shop is declared before the form, so it is built
// first and destroyed last.
struct CameraScreen {
    CameraScreen() : shop(Engine::Sqlite)
    {
        shop.systemSql("insert into sistema (codigo) values (1)");
        // This setting outlives the struct, so the test class puts the starting folder back in
        // cleanup().
        setWorkingFolder(shop.terminal.workingFolder());
        form.show();
    }
    // Types the address and clicks the button. The tests read the picture and the message as soon
    // as this returns, so they count on the click handler ending only when the fetch has ended.
    void snap(const QString& address)
    {
        child<QLineEdit>(form, "edtendereco_camera")->setText(address);
        QTest::mouseClick(child<QPushButton>(form, "btcamera"), Qt::LeftButton);
    }
    // A null pixmap means that no picture is shown; an empty why() means that nothing is reported.
    QPixmap shown() { return child<QLabel>(form, "foto")->pixmap(); }
    QString why() { return child<QLabel>(form, "lbcamera")->text(); }

    Shop shop;
    Tfrmetiquetadora form;
};

} // namespace

class TstFrmetiquetadoraCamera : public QObject {
    Q_OBJECT

    QString startFolder_;

private slots:
    void initTestCase()
    {
        // Kept before a CameraScreen changes it; reading it later could pick up the folder of a
        // test's shop.
        startFolder_ = workingFolder();
        // A camera that keeps the screen waiting fails within these bounds.
        setDownloadTimeouts(1000, 700, 1500);
    }

    // Runs after each test and after each data row, failed ones included, so no folder carries
    // over to the next.
    void cleanup() { setWorkingFolder(startFolder_); }

    void snapshotShownScaled()
    {
        Camera camera(answer(200, "OK", picture("JPEG", {640, 480}), "image/jpeg"));
        CameraScreen screen;
        screen.snap(camera.url());
        QVERIFY2(screen.shop.ui.errors.isEmpty(), qPrintable(screen.shop.ui.errors.join("; ")));
        // One click makes exactly one request, and the path typed reaches the camera unchanged.
        QCOMPARE(camera.requests(), 1);
        QCOMPARE(camera.firstLine(), QByteArray("GET /snapshot.jpg HTTP/1.1"));
        const QPixmap shown = screen.shown();
        QVERIFY(!shown.isNull());
        // The contents rectangle leaves out the label's border, so this is the room the picture
        // really has.
        const QSize frame = child<QLabel>(screen.form, "foto")->contentsRect().size();
        // Fitted into the picture's frame, in its own proportions.
        QVERIFY(shown.width() <= frame.width() && shown.height() <= frame.height());
        // Touching the frame on one side at least rules out a picture that merely fits because it
        // was made too small.
        QVERIFY(shown.width() == frame.width() || shown.height() == frame.height());
        // An exact 4:3 size gives 0, as 640 * 3 - 480 * 4 does. Rounding the height by one pixel
        // shifts the result by 4 and the width by 3, hence the limit.
        QVERIFY(qAbs(shown.width() * 3 - shown.height() * 4) <= 4); // within a pixel of 4:3
        // The source has blue 200; the margin down to 150 allows for JPEG loss and scaling, while
        // a black or empty area still fails.
        QVERIFY(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2).blue() > 150);
        QCOMPARE(screen.why(), QString());
        QVERIFY(child<QPushButton>(screen.form, "btcamera")->isEnabled());
    }

    void noPicture_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("why");
        const QByteArray jpeg = picture("JPEG");
        QTest::newRow("not found") << 404 << QByteArray("nada") << QByteArray("text/plain") << 0 << cameraFailed;
        // The body is a good JPEG, so this row shows that the status alone is enough to reject the
        // answer.
        QTest::newRow("server error with a picture")
            << 500 << jpeg << QByteArray("image/jpeg") << 0 << cameraFailed;
        QTest::newRow("redirect, not followed") << 302 << QByteArray() << QByteArray("text/plain") << 0 << cameraFailed;
        QTest::newRow("empty body") << 200 << QByteArray() << QByteArray("image/jpeg") << 0 << cameraFailed;
        // 4000 ms is beyond each of the bounds of 1000, 700 and 1500 ms set in initTestCase, so
        // the fetch gives up whichever of them applies.
        QTest::newRow("slower than the bounds") << 200 << jpeg << QByteArray("image/jpeg") << 4000 << cameraFailed;
        QTest::newRow("a web page") << 200 << QByteArray("<html><body>login</body></html>")
                                    << QByteArray("text/html") << 0 << notAPicture;
        // A valid image that Qt could decode: the format itself is what gets refused.
        QTest::newRow("a PNG") << 200 << picture("PNG") << QByteArray("image/png") << 0 << notAPicture;
        // The first 20 bytes still begin with the JPEG signature but hold no picture data, so
        // checking the signature alone would not catch this row.
        QTest::newRow("a cut JPEG") << 200 << jpeg.left(20) << QByteArray("image/jpeg") << 0 << notAPicture;
    }

    // A failure after a good snapshot leaves no earlier picture behind.
    void noPicture()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(int, delayMs);
        QFETCH(QString, why);
        // The good snapshot comes first so that a null picture afterwards proves it was cleared. A
        // separate peer keeps the failing camera's request count its own.
        Camera good(answer(200, "OK", picture("JPEG"), "image/jpeg"));
        Camera bad(answer(code, "Resposta", body, type, delayMs));
        CameraScreen screen;
        screen.snap(good.url());
        QVERIFY(!screen.shown().isNull());
        screen.snap(bad.url());
        // Exactly one request also means that a failed or late answer is not asked for again.
        QCOMPARE(bad.requests(), 1);
        QVERIFY(screen.shown().isNull());
        QVERIFY2(screen.why().startsWith(why), qPrintable(screen.why()));
        // The failure is told in the label only, with no error or alert for the operator to
        // dismiss.
        QVERIFY(screen.shop.ui.errors.isEmpty());
        QVERIFY(screen.shop.ui.alerts.isEmpty());
        QVERIFY(child<QPushButton>(screen.form, "btcamera")->isEnabled());
        QVERIFY(screen.form.isVisible());
    }

    // A camera that takes the request and never answers, a body far larger
    // than any snapshot, and an address where nothing listens.
    void silentHugeAndRefused_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::newRow("silent") << "silent";
        QTest::newRow("huge body") << "huge";
        QTest::newRow("refused") << "refused";
    }

    void silentHugeAndRefused()
    {
        QFETCH(QString, camera);
        // The "refused" row also builds the 9 MB answer below, but its address points to a closed
        // port and the peer is never asked.
        HttpPeer::Answer reply;
        if (camera == "silent")
            reply.stall = true;
        else
            reply = answer(200, "OK", QByteArray(9 * 1024 * 1024, 'x'), "image/jpeg");
        Camera peer(reply);
        CameraScreen screen;
        screen.snap(camera == "refused" ? QString("http://127.0.0.1:%1/snapshot.jpg").arg(closedPort()) : peer.url());
        QVERIFY(screen.shown().isNull());
        QVERIFY(!screen.why().isEmpty());
        QVERIFY(screen.shop.ui.errors.isEmpty());
        QVERIFY(child<QPushButton>(screen.form, "btcamera")->isEnabled());
    }

    // Addresses that are no camera's are refused before anything is sent.
    void addressesRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("why");
        const QString scheme = QStringLiteral("O endereço da câmera deve começar com http:// ou https://.");
        QTest::newRow("empty") << "" << "Informe o endereço da câmera.";
        // Three spaces give the same message as an empty box, not the one about the scheme.
        QTest::newRow("blank") << "   " << "Informe o endereço da câmera.";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x.jpg" << scheme;
        QTest::newRow("file") << "file:///etc/hostname" << scheme;
        QTest::newRow("no scheme") << "127.0.0.1/x.jpg" << scheme;
    }

    void addressesRefused()
    {
        QFETCH(QString, address);
        QFETCH(QString, why);
        CameraScreen screen;
        screen.snap(address);
        QVERIFY(screen.shown().isNull());
        // Compared whole, unlike in noPicture: these messages are fixed and carry no details.
        QCOMPARE(screen.why(), why);
        QVERIFY(screen.shop.ui.errors.isEmpty());
    }

    // The button stays disabled while the camera is asked, and only then.
    void buttonDisabledWhileFetching()
    {
        // Written on the peer's thread and read on the test's, hence atomic.
        std::atomic<bool> asked{false};
        // The 200 ms delay holds the request open for a while, yet stays below the shortest
        // download bound of 700 ms.
        HttpPeer::Answer reply = answer(200, "OK", picture("JPEG"), "image/jpeg", 200);
        HttpPeer peer("127.0.0.1", 0, [&](const QByteArray&) {
            asked = true;
            return reply;
        });
        CameraScreen screen;
        auto* button = child<QPushButton>(screen.form, "btcamera");
        struct Change {
            bool enabled;
            bool asked;
        };
        QList<Change> changes;
        // Records the button's state at each EnabledChange. Qt sends that event after the state
        // has changed, so isEnabled() already gives the new value; returning false lets the button
        // handle the event as usual.
        class Watch : public QObject {
        public:
            Watch(std::function<void()> f) : f_(std::move(f)) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::EnabledChange)
                    f_();
                return false;
            }
            std::function<void()> f_;
        } watch([&] { changes.append({button->isEnabled(), asked.load()}); });
        // Installed once the screen is shown, so changes made while it was being set up are not
        // counted.
        button->installEventFilter(&watch);
        screen.snap(QString("http://127.0.0.1:%1/x.jpg").arg(peer.port()));
        button->removeEventFilter(&watch);
        // The expected pair is {false, false}, disabled before the request arrives, then {true,
        // true}, enabled after it. A third change would mean that the button flickered.
        QCOMPARE(changes.size(), 2);
        QVERIFY(!changes[0].enabled && !changes[0].asked);
        QVERIFY(changes[1].enabled && changes[1].asked);
        QVERIFY(!screen.shown().isNull());
    }

    // Nothing of the snapshot is stored; the quality plays no part in it.
    void snapshotStoresNothing()
    {
        Camera camera(answer(200, "OK", picture("JPEG"), "image/jpeg"));
        CameraScreen screen;
        // The whole stored record is compared, so a change to a field unrelated to the camera
        // would also be noticed.
        const QVariantMap before = screen.shop.path();
        child<QLineEdit>(screen.form, "edtqualidade")->setText("95");
        screen.snap(camera.url());
        QVERIFY(!screen.shown().isNull());
        QCOMPARE(screen.shop.path(), before);
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstFrmetiquetadoraCamera)
#include "tst_frmetiquetadora_camera.moc"
