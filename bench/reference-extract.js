// The same extraction as a browser userscript would do it, for comparison:
// split the page text into lines, cut out the member section by its marker
// lines, do the twenty replacements with replaceAll, print the e-mails.
// Usage: node reference-extract.js PAGE.txt > emails.txt
'use strict';
const fs = require('fs');

const text = fs.readFileSync(process.argv[2], 'utf8');
const lines = text.split(/\r?\n/);
let begun = false;
let ended = false;
const section = [];
for (const line of lines) {
  if (line.includes('成员秀') && line.includes('通讯录')) begun = true;
  if (line.includes('到第') && line.includes('页 ') && line.includes('腾讯')) ended = true;
  if (begun && !ended) section.push(line.trim());
}
section.shift();

const emails = [];
for (const line of section) {
  if (line.length <= 5) continue;
  let s = line;
  for (let d = 1; d <= 9; d++) s = s.replaceAll(' ' + d, '|' + d);
  for (let d = 0; d <= 9; d++) s = s.replaceAll(d + ' ', d + '|');
  s = s.replaceAll(' ', '');
  const p = s.indexOf('|');
  let account = s.substr(p + 1, 255);
  const bar = account.indexOf('|');
  if (bar >= 0) account = account.substring(0, bar);
  const email = account + '@qq.com';
  if (email[0] >= '1' && email[0] <= '9') emails.push(email);
}
process.stdout.write(emails.join('\r\n') + (emails.length ? '\r\n' : ''));
process.stderr.write(emails.length + ' members\n');
