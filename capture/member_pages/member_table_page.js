// The portal's member table page (member.html): the member rows of
// table#groupMember as loaded so far. Owners and admins see other cells
// than ordinary members, and the tag and level columns come and go, so the
// number is found by the row's class "mb<number>", else in the cell under
// the title QQ号, counted from the member (成员) cell, never at a fixed
// place. The nickname is the QQ nickname of the member cell, not the card.
// Gives null when the page is no member table page.
(function readMemberTablePage() {
  const table = document.querySelector('table#groupMember');
  if (table === null) return null;

  const text = (node) => (node === null ? '' : node.textContent);
  const cellsOf = (row) => Array.from(row.children).filter((cell) => cell.matches('td, th'));

  // The number column's place after the member column, by the header's titles.
  let numberAfterMember = -1;
  const header = table.querySelector('tr#groupTh') || table.querySelector('tr');
  if (header !== null) {
    const titles = cellsOf(header).map((cell) => text(cell).replace(/\s+/g, ''));
    const member = titles.findIndex((title) => title.startsWith('成员'));
    const number = titles.findIndex((title) => title.startsWith('QQ号'));
    if (member >= 0 && number > member) numberAfterMember = number - member;
  }

  const members = [];
  for (const row of table.querySelectorAll('tr')) {
    const nickCell = row.querySelector('td.td-user-nick');
    if (row === header || nickCell === null) continue;
    let uin = '';
    const marked = /(?:^|\s)mb(\d+)(?:\s|$)/.exec(row.className);
    if (marked !== null) {
      uin = marked[1];
    } else if (numberAfterMember > 0) {
      const cells = cellsOf(row);
      uin = text(cells[cells.indexOf(nickCell) + numberAfterMember] || null).trim();
    }
    const names = nickCell.querySelectorAll('span');
    members.push({ nick: text(names.length > 0 ? names[names.length - 1] : null), uin: uin });
  }

  const count = /\d+/.exec(text(document.querySelector('#groupMemberNum')));
  const address = /[#?&](?:gid|gc)=(\d+)/.exec(location.href);
  const title = /\((\d+)\)\s*$/.exec(text(document.querySelector('#groupTit')).trim());
  return {
    shape: 'member-table',
    group: address !== null ? address[1] : title !== null ? title[1] : '',
    announced: count !== null ? Number(count[0]) : -1,
    members: members,
  };
})
