// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kindmenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

// Builds the menus for a drill's kind and options, and reads them back as DrillOptions. One table
// row per kind holds its caption, its description and its range of terms, and constructor,
// options() and kindChosen() all go by it. The check marks of the actions are the only record of
// what is chosen. Choosing a kind runs kindChosen(), which resets and enables the dependent menus
// and then emits changed(); the other actions emit changed() directly. A receiver is expected to
// call options() for the new state.
struct KindEntry
{
    DrillKind kind;
    const char *objectName;
    const char16_t *caption; // in the menu, with its mnemonic
    const char16_t *described;
    // Equal values mean that there is no choice. `least` is also the number checked when the kind
    // is chosen.
    int least, most; // the numbers of terms that may be chosen
};

// The letters are those of the command line's names: add, sub, addsub
// (brackets), plain, mul, div, muldiv, mixed.
// clang-format off
constexpr KindEntry kindEntries[] = {
    {DrillKind::Addition,        "actionKindAddition",        u"加法(&A)",           u"正の数・負の数の加法", 2, 2},
    {DrillKind::Subtraction,     "actionKindSubtraction",     u"減法(&S)",           u"正の数・負の数の減法", 2, 2},
    {DrillKind::AddSubBracketed, "actionKindAddSubBracketed", u"加減(&B)",           u"正の数・負の数の加減", 3, 4},
    {DrillKind::AddSubPlain,     "actionKindAddSubPlain",     u"加減かっこなし(&P)", u"正負の数の加減かっこなし", 3, 4},
    {DrillKind::Multiplication,  "actionKindMultiplication",  u"乗法(&M)",           u"正の数・負の数の乗法", 2, 3},
    {DrillKind::Division,        "actionKindDivision",        u"除法(&D)",           u"正の数・負の数の除法", 2, 2},
    {DrillKind::MulDiv,          "actionKindMulDiv",          u"乗除(&V)",           u"正の数・負の数の乗除", 3, 3},
    {DrillKind::Mixed,           "actionKindMixed",           u"四則(&X)",           u"正の数・負の数の四則", 3, 3},
};
// clang-format on

const KindEntry &entryOf(DrillKind kind)
{
    // The enum's value is the index, so the rows must stand in DrillKind's order; the
    // static_assert in the constructor compares only their number.
    return kindEntries[int(kind)];
}

// Under this policy a click cannot uncheck the checked action, so once one is checked
// checkedAction() is not null.
QActionGroup *exclusiveGroup(QObject *parent)
{
    auto *group = new QActionGroup(parent);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

} // namespace

// The menus and their actions belong to `bar` and `options`, only the groups to this object: the
// menus must outlive any call of options().
KindMenu::KindMenu(QMenuBar &bar, QMenu &options, QObject *parent) : QObject(parent)
{
    static_assert(std::size(kindEntries) == drillKindCount);
    QMenu *kinds = new QMenu(u"種類(&K)"_s, &bar);
    kinds->setObjectName(u"menuKind"_s);
    // After ファイル, before オプション.
    bar.insertMenu(options.menuAction(), kinds);
    m_kinds = exclusiveGroup(this);
    for (const KindEntry &entry : kindEntries) {
        QAction *action = kinds->addAction(QString::fromUtf16(entry.caption));
        action->setObjectName(QLatin1StringView(entry.objectName));
        action->setCheckable(true);
        action->setChecked(entry.kind == DrillKind::Addition);
        action->setData(int(entry.kind));
        m_kinds->addAction(action);
        m_kindActions[size_t(entry.kind)] = action;
    }
    connect(m_kinds, &QActionGroup::triggered, this, &KindMenu::kindChosen);

    // Everything below is inserted before this same action, so it ends up in the order of
    // insertion: terms, signs, zero, separator. In an empty menu it is null, and Qt then appends.
    QAction *first = options.actions().value(0);
    m_termsMenu = new QMenu(u"項の数(&T)"_s, &options);
    m_termsMenu->setObjectName(u"menuTerms"_s);
    QActionGroup *terms = exclusiveGroup(this);
    for (int count = 2; count <= 4; ++count) {
        QAction *action = m_termsMenu->addAction(u"%1 つ(&%1)"_s.arg(count));
        action->setObjectName(u"actionTerms%1"_s.arg(count));
        action->setCheckable(true);
        terms->addAction(action);
        m_termActions[size_t(count - 2)] = action;
    }
    // triggered() comes from the user's choice and not from setChecked(), so the resets in
    // kindChosen() do not emit changed() through here.
    connect(terms, &QActionGroup::triggered, this, &KindMenu::changed);
    options.insertMenu(first, m_termsMenu);

    m_signsMenu = new QMenu(u"符号(&G)"_s, &options);
    m_signsMenu->setObjectName(u"menuSigns"_s);
    QActionGroup *signs = exclusiveGroup(this);
    // clang-format off
    const std::pair<const char *, QString> signEntries[] = {
        {"actionSignsBoth",      u"両方(&B)"_s},
        {"actionSignsSame",      u"同符号だけ(&S)"_s},
        {"actionSignsDifferent", u"異符号だけ(&D)"_s},
    };
    // clang-format on
    for (size_t i = 0; i < std::size(signEntries); ++i) {
        QAction *action = m_signsMenu->addAction(signEntries[i].second);
        action->setObjectName(QLatin1StringView(signEntries[i].first));
        action->setCheckable(true);
        signs->addAction(action);
        m_signActions[i] = action;
    }
    // The position in the array is the SignRule value, which options() casts back; signEntries
    // must keep that order.
    m_signActions[size_t(SignRule::Both)]->setChecked(true);
    connect(signs, &QActionGroup::triggered, this, &KindMenu::changed);
    options.insertMenu(first, m_signsMenu);

    m_withZero = new QAction(u"0 を項に含める(&Z)"_s, &options);
    m_withZero->setObjectName(u"actionWithZero"_s);
    m_withZero->setCheckable(true);
    connect(m_withZero, &QAction::toggled, this, &KindMenu::changed);
    options.insertAction(first, m_withZero);
    options.insertSeparator(first);

    // Checking 加法 above triggered nothing, so the terms and the enabled states are set here.
    kindChosen();
}

DrillOptions KindMenu::options() const
{
    DrillOptions options;
    options.kind = DrillKind(m_kinds->checkedAction()->data().toInt());
    const KindEntry &entry = entryOf(options.kind);
    // With 加減 and its third action checked, i is 2 and terms becomes 4. For a kind with a single
    // number the default of DrillOptions stays.
    if (entry.least != entry.most)
        for (size_t i = 0; i < m_termActions.size(); ++i)
            if (m_termActions[i]->isChecked())
                options.terms = int(i) + 2;
    if (m_signsMenu->isEnabled())
        for (size_t i = 0; i < m_signActions.size(); ++i)
            if (m_signActions[i]->isChecked())
                options.signs = SignRule(i);
    options.withZero = m_withZero->isChecked();
    return options;
}

QString KindMenu::describedKind(DrillKind kind)
{
    return QString::fromUtf16(entryOf(kind).described);
}

// A kind begins with its own number of terms, and with both signs where it
// has no choice of them; 0 as a term stays as chosen, as every kind has it.
void KindMenu::kindChosen()
{
    const DrillKind kind = DrillKind(m_kinds->checkedAction()->data().toInt());
    const KindEntry &entry = entryOf(kind);
    // 乗法 (2 to 3) enables 2 and 3, disables 4 and checks 2, whatever was checked before.
    for (int count = 2; count <= 4; ++count) {
        QAction *action = m_termActions[size_t(count - 2)];
        action->setEnabled(count >= entry.least && count <= entry.most);
        action->setChecked(count == entry.least);
    }
    m_termsMenu->setEnabled(entry.least != entry.most);
    const bool hasSigns = kind == DrillKind::Addition || kind == DrillKind::Subtraction;
    m_signsMenu->setEnabled(hasSigns);
    // Otherwise a choice such as 同符号だけ would stay checked in the disabled menu and return with the
    // next 加法. Going between 加法 and 減法 keeps it.
    if (!hasSigns)
        m_signActions[size_t(SignRule::Both)]->setChecked(true);
    // Last, so that a receiver calling options() finds terms and signs already matching the kind.
    emit changed();
}
