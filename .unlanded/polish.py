p='app/features/chat/widgets/chat_parts.cpp'
s=open(p).read()
old='''        auto* cancel = new ChatIconButton(ChatIcon::bin, QStringLiteral("Cancel reply"), std::move(onCancel));
        cancel->setObjectName(QStringLiteral("cancelReply"));
        cancel->setFixedSize(28, 28);
        outer->addWidget(cancel, 0, Qt::AlignTop);'''
new='''        auto* cancel = new QMIconButton(QMIconKind::close, QStringLiteral("Cancel reply"));
        cancel->setObjectName(QStringLiteral("cancelReply"));
        QObject::connect(cancel, &QAbstractButton::clicked, this, [onCancel] { onCancel(); });
        outer->addWidget(cancel, 0, Qt::AlignTop);'''
assert old in s; s=s.replace(old,new)
s=s.replace('#include "widgets/qm_label.h"\n','#include "widgets/qm_icon_button.h"\n#include "widgets/qm_label.h"\n',1)
open(p,'w').write(s)
p='app/features/chat/views/chat_view.cpp'
s=open(p).read()
s=s.replace('titleSlotRow->addWidget(name, 1)','titleSlotRow->addWidget(name, 1, Qt::AlignVCenter)')
s=s.replace('titleLarge.withColor(t.colorScheme.onSurface)','titleLarge.withColor(t.appBar.foreground)')
open(p,'w').write(s)
