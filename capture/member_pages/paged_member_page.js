// The portal's newer, paged member page (a TDesign table): the rows of the
// page shown, each member cell reading "nickname … QQ: number" (or with the
// full-width "QQ："), mostly as <p>nickname</p><p>QQ:number</p>. Disabled
// rows are skipped. Gives null when the page shows no such table.
(function readPagedMemberPage() {
  const text = (node) => (node === null ? '' : node.textContent);
  const rows = Array.from(document.querySelectorAll('.t-table__body tr'));
  const numberMark = /QQ\s*[:：]\s*(\d+)/;
  const isMemberPage =
      /member-manage/.test(location.href) || rows.some((row) => numberMark.test(text(row)));
  if (document.querySelector('.t-table__body') === null || !isMemberPage) return null;

  const members = [];
  for (const row of rows) {
    if (row.classList.contains('t-table__row--disabled')) continue;
    // The text that carries the number; the nickname is the text before it
    // in the same line, or else the element before the number's.
    const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
    let holder = null;
    let found = null;
    for (let node = walker.nextNode(); node !== null && found === null; node = walker.nextNode()) {
      found = numberMark.exec(node.data);
      if (found !== null) holder = node;
    }
    if (found === null) continue;
    let nick = holder.data.slice(0, found.index);
    if (nick.trim() === '') {
      let element = holder.parentElement;
      while (element !== row && element.previousElementSibling === null) element = element.parentElement;
      nick = element === row ? '' : text(element.previousElementSibling);
    }
    members.push({ nick: nick, uin: found[1] });
  }

  const total = /共\s*(\d+)\s*条/.exec(text(document.querySelector('.t-pagination__total') || document.body));
  const address = /[#?&](?:gid|gc)=(\d+)/.exec(location.href);
  const title = /\((\d+)\)\s*$/.exec(document.title.trim());
  return {
    shape: 'paged-member-table',
    group: address !== null ? address[1] : title !== null ? title[1] : '',
    announced: total !== null ? Number(total[1]) : -1,
    members: members,
  };
})
