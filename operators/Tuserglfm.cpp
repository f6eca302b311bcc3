/*
 * Builds the super administrator's user management window: a password panel, a list of operator
 * names from userdb, and three tabs for resetting a password, adding a user and deleting one. The
 * list and tabs start disabled and are enabled once the admin password passes
 * superAdministratorCheckSql; their enabled state is itself the lock state. Choosing a name in the
 * list, by mouse or keyboard, copies it into the read-only boxes of the reset and delete tabs.
 * Every database step goes through the data module's shared ADOQuery1 inside runCommand, and the
 * add, delete and failed-reset paths reload the list afterwards.
 */
#include "operators/Tuserglfm.h"

#include "data/Dm.h"
#include "data/Mylib.h"
#include "data/Schema.h"
#include "operators/AdminPasswordDialog.h"
#include "operators/PasswordKeyFilter.h"
#include "platform/Platform.h"
#include "ui/MylibForms.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace tolvi {
namespace {

// Makes a label that names the box both for its keyboard mnemonic and for accessibility; the label
// has no parent until a layout takes it.
QLabel* captionFor(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

// autoDefault makes Enter press a focused button, also in a window that is not a dialog.
QPushButton* button(const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setAccessibleName(caption);
    b->setAutoDefault(true);
    return b;
}

// One tab page: a caption and box in a row, the buttons below.
QWidget* tabPage(const QString& caption, QLineEdit* box,
                 std::initializer_list<QPushButton*> buttons) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(captionFor(caption, box));
    // Stretch factor 1 gives the box all the spare width of the row.
    row->addWidget(box, 1);
    layout->addLayout(row);
    auto* buttonRow = new QHBoxLayout;
    // Stretches on both sides centre the buttons, and the final stretch below keeps both rows at
    // the top of the page.
    buttonRow->addStretch();
    for (QPushButton* b : buttons)
        buttonRow->addWidget(b);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    layout->addStretch();
    return page;
}

// The user list tells a name the seller moved to with the keyboard apart
// from the current row Qt sets by itself (a focused list makes its first row
// current after a reload).
class UserList : public QListWidget {
public:
    // Set by the window; while it is empty, key presses move the current row without notifying
    // anyone.
    std::function<void()> chosenByKey;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Compares the current item before and after Qt's own key handling. Example: Down from row
        // 2 to row 3 changes the item and fires chosenByKey; Return on row 3 fires it again as a
        // confirmation; Down on the last row moves nothing and fires nothing.
        const QListWidgetItem* before = currentItem();
        QListWidget::keyPressEvent(event);
        const bool confirm = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                             event->key() == Qt::Key_Enter;
        if (currentItem() && (currentItem() != before || confirm) && chosenByKey)
            chosenByKey();
    }
};

} // namespace

Tuserglfm::Tuserglfm(Tdmfm* dm, QWidget* parent) : QWidget(parent, Qt::Window), dm_(dm) {
    // The window is deleted when closed, and Qt::Window makes it a separate top-level window even
    // though it has a parent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("用户管理—(管理员专用)"));
    setAccessibleName(windowTitle());

    adminPasswordBox = new QLineEdit;
    loginButton = button(QStringLiteral("登录"));
    quitButton = button(QStringLiteral("退出"));
    // Same key setup as the password box of Tloginfm, tied to this window's login button.
    PasswordKeyFilter::setUpPasswordBox(adminPasswordBox, loginButton);

    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(captionFor(QStringLiteral("管理员密码："), adminPasswordBox));
    panelLayout->addWidget(adminPasswordBox);
    panelLayout->addWidget(loginButton);
    panelLayout->addWidget(quitButton);
    panelLayout->addStretch();

    auto* list = new UserList;
    // Keyboard moves in the list fill the name boxes exactly as a mouse click does.
    list->chosenByKey = [this] { userListClick(); };
    userList = list;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(captionFor(QStringLiteral("用户列表"), userList));
    listColumn->addWidget(userList);

    resetNameBox = new QLineEdit;
    // Read-only: the reset and delete boxes are filled from the list, so those tabs act on a
    // listed name rather than a typed one.
    resetNameBox->setReadOnly(true);
    resetButton = button(QStringLiteral("初始化密码"));
    resetHintButton = button(QStringLiteral("提示"));
    addNameBox = new QLineEdit;
    addButton = button(QStringLiteral("增加用户"));
    deleteNameBox = new QLineEdit;
    deleteNameBox->setReadOnly(true);
    deleteButton = button(QStringLiteral("删除用户"));

    tabs = new QTabWidget;
    tabs->addTab(
        tabPage(QStringLiteral("你选择的用户名："), resetNameBox, {resetButton, resetHintButton}),
        QStringLiteral("初始化密码"));
    tabs->addTab(tabPage(QStringLiteral("新增用户名："), addNameBox, {addButton}),
                 QStringLiteral("增加用户"));
    tabs->addTab(tabPage(QStringLiteral("你选择的用户名："), deleteNameBox, {deleteButton}),
                 QStringLiteral("删除用户"));

    panel->setFixedWidth(110);
    userList->setFixedWidth(150);
    tabs->setMinimumWidth(330);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(listColumn);
    layout->addWidget(tabs, 1);
    setFixedSize(640, 240);

    connect(loginButton, &QPushButton::clicked, this, &Tuserglfm::loginButtonClick);
    connect(quitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(userList, &QListWidget::itemClicked, this, &Tuserglfm::userListClick);
    connect(resetButton, &QPushButton::clicked, this, &Tuserglfm::resetButtonClick);
    connect(resetHintButton, &QPushButton::clicked, this, &Tuserglfm::resetHintButtonClick);
    connect(addButton, &QPushButton::clicked, this, &Tuserglfm::addButtonClick);
    connect(deleteButton, &QPushButton::clicked, this, &Tuserglfm::deleteButtonClick);
    // Escape anywhere in the window closes it, which, with WA_DeleteOnClose, also deletes it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Everything except the password panel starts locked.
    setUnlocked(false);
}

bool Tuserglfm::isUnlocked() const {
    // No separate flag is kept: enabled tabs mean unlocked, and setUnlocked keeps the list and the
    // tabs in step.
    return tabs->isEnabled();
}

void Tuserglfm::setUnlocked(bool unlocked) {
    userList->setEnabled(unlocked);
    tabs->setEnabled(unlocked);
}

void Tuserglfm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, keep the list and the focus as
    // they were; shows requested by the program reload the list.
    if (event->spontaneous())
        return;
    runCommand(this, [this] { loadUserList(); });
    adminPasswordBox->setFocus(Qt::OtherFocusReason);
}

void Tuserglfm::closeEvent(QCloseEvent* event) {
    // Closes the query shared through the data module when the window closes.
    if (Tdmfm* dm = dm_)
        dm->ADOQuery1->close();
    QWidget::closeEvent(event);
}

void Tuserglfm::loadUserList() {
    // Cleared before querying, so a query that fails leaves the list empty rather than stale.
    userList->clear();
    db::Dataset* q = dm_->ADOQuery1;
    openQuery(q, QStringLiteral("select username from userdb"));
    // recordCount is read once, and that many rows are walked with next, one name per row.
    const int count = q->recordCount();
    for (int i = 0; i < count; ++i) {
        userList->addItem(q->fieldByName(QStringLiteral("username")).asString());
        q->next();
    }
}

void Tuserglfm::loginButtonClick() {
    runCommand(this, [this] {
        const QString password = adminPasswordBox->text().trimmed();
        db::Dataset* q = dm_->ADOQuery1;
        openQuery(q, superAdministratorCheckSql(password));
        // The check must yield exactly one row. On success the password box is emptied; on failure
        // its text stays for correction.
        if (q->recordCount() == 1) {
            platform().information(this, QStringLiteral("超级管理员登录成功！"));
            setUnlocked(true);
            adminPasswordBox->clear();
        } else {
            platform().information(this, QStringLiteral("密码不对！"));
        }
    });
}

void Tuserglfm::userListClick() {
    // Reads currentItem rather than a clicked item, so the same code serves both itemClicked and
    // chosenByKey.
    QListWidgetItem* item = userList->currentItem();
    if (!item)
        return;
    resetNameBox->setText(item->text());
    deleteNameBox->setText(item->text());
}

void Tuserglfm::resetButtonClick() {
    runCommand(this, [this] {
        const QString name = resetNameBox->text().trimmed();
        // An empty name means nothing has been chosen from the list yet.
        if (name.isEmpty()) {
            platform().information(this, QStringLiteral("请选择用户名！"));
            return;
        }
        // execQuery returns the number of rows changed; zero means the name is no longer in
        // userdb, so the list is reloaded to match.
        const int changed = execQuery(dm_->ADOQuery1, QStringLiteral("update userdb set passwd='") +
                                                          kInitialPassword + QStringLiteral("'") +
                                                          QStringLiteral("where username='") +
                                                          sqlText(name) + QStringLiteral("'"));
        if (changed == 0) {
            platform().warning(this,
                               QStringLiteral("用户“%1”已不存在，没有初始化任何密码！").arg(name));
            loadUserList();
            return;
        }
        platform().information(this, QStringLiteral("已经成功将密码初始化为：") + kInitialPassword);
    });
}

void Tuserglfm::resetHintButtonClick() {
    platform().information(this, QStringLiteral("初始化口令用于忘记密码的用户，将口令更改为:") +
                                     kInitialPassword);
}

void Tuserglfm::addButtonClick() {
    runCommand(this, [this] {
        const QString name = addNameBox->text().trimmed();
        // The checks run in order: the super administrator's name, then an empty name, then an
        // existing row, all before anything is written.
        if (name == kSuperAdministrator) {
            platform().information(this, QStringLiteral("超级管理员只能有一个，不能增加"));
            return;
        }
        if (name.isEmpty()) {
            platform().information(this, QStringLiteral("请选择用户名！"));
            loadUserList();
            return;
        }
        // A second row of the same name would make that operator's login
        // ambiguous, so an existing name is refused.
        db::Dataset* q = dm_->ADOQuery1;
        openQuery(q, QStringLiteral("select username from userdb where username='") +
                         sqlText(name) + QStringLiteral("'"));
        const bool exists = q->recordCount() > 0;
        // Closed before execQuery reuses the same dataset for the insert.
        q->close();
        if (exists) {
            platform().warning(this, QStringLiteral("用户“%1”已经存在，不能重复增加！").arg(name));
            return;
        }
        // The values list names no columns, so it fills userdb's columns in table order: the name
        // first, then the initial password.
        execQuery(q, QStringLiteral("Insert into userdb values ('") + sqlText(name) +
                         QStringLiteral("'") + QStringLiteral(",'") + kInitialPassword +
                         QStringLiteral("')"));
        platform().information(this, QStringLiteral("成功添加新用户！缺省口令是：") +
                                         kInitialPassword +
                                         QStringLiteral(",请此用户下次登录时及时修改口令！"));
        loadUserList();
    });
}

void Tuserglfm::deleteButtonClick() {
    runCommand(this, [this] {
        const QString name = deleteNameBox->text().trimmed();
        if (name == kSuperAdministrator) {
            platform().information(this, QStringLiteral("超级管理员不能删除！"));
            return;
        }
        if (name.isEmpty()) {
            platform().information(this, QStringLiteral("请选择用户"));
            return;
        }
        // The question defaults to No, so pressing Enter on the box keeps the user.
        const MsgButton answer = platform().question(
            this, QStringLiteral("你真的要删除用户：") + name + QStringLiteral("吗?"),
            QStringLiteral("删除用户"), MsgButtons::YesNo, MsgButton::No);
        if (answer == MsgButton::Yes) {
            const int changed =
                execQuery(dm_->ADOQuery1, QStringLiteral("delete from userdb where username='") +
                                              sqlText(name) + QStringLiteral("'"));
            if (changed == 0) {
                platform().warning(
                    this, QStringLiteral("用户“%1”已不存在，没有删除任何用户！").arg(name));
            } else {
                platform().information(this, QStringLiteral("成功删除！"));
            }
            // Cleared after each confirmed delete, whatever its outcome; the reset tab's box keeps
            // the name.
            deleteNameBox->clear();
        }
        // Also reached after a No answer, so the list is refreshed whenever the checks above pass.
        loadUserList();
    });
}

} // namespace tolvi
