// What both member pages share: the session's bkn, made from the skey
// cookie as the portal's pages make it, and a POST of a form to the API.
function portalBkn() {
  const skey = (/(?:^|; )skey=([^;]*)/.exec(document.cookie) || [])[1] || '';
  let bkn = 5381;
  for (let i = 0; i < skey.length; ++i) bkn += (bkn << 5) + skey.charCodeAt(i);
  return bkn & 0x7fffffff;
}

function portalPost(path, fields) {
  return fetch(path, {method: 'POST', body: new URLSearchParams(fields)}).then(r => r.json());
}
