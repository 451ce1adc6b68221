// The member API's requests, made from the page's own origin with the
// session's cookies, as the member page makes them when scrolled. Runs in
// the application's script world, which the page's scripts cannot reach.
// A request's reply is kept until it is taken: {status, text}, or
// {tooLarge} once it passes the size limit, or {error}. Nothing of a reply
// is run or parsed here; the program parses it.
(function () {
  if (globalThis.kestrovaMemberApi) return;
  const replies = new Map();  // id -> reply, null while it comes
  const controllers = new Map();

  async function body(response, limit, controller) {
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        controller.abort();
        return {tooLarge: true};
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return {status: response.status, text: new TextDecoder().decode(bytes)};
  }

  globalThis.kestrovaMemberApi = {
    // request: {address, form}; the address is the API's on the origin of
    // the page the program read (whatever base address the document sets).
    send(id, request, limit) {
      const controller = new AbortController();
      controllers.set(id, controller);
      replies.set(id, null);
      fetch(request.address, {
        method: 'POST',
        body: new URLSearchParams(request.form),
        credentials: 'same-origin',
        cache: 'no-store',
        signal: controller.signal,
      })
          .then(response => body(response, limit, controller))
          .catch(error => ({error: String(error)}))
          .then(reply => {
            controllers.delete(id);
            if (replies.has(id)) replies.set(id, reply);
          });
      return true;
    },
    // The reply, {pending} while it comes, or {gone} for a request this
    // document never sent (the page has loaded anew since).
    take(id) {
      if (!replies.has(id)) return {gone: true};
      const reply = replies.get(id);
      if (reply === null) return {pending: true};
      replies.delete(id);
      return reply;
    },
    abort(id) {
      const controller = controllers.get(id);
      if (controller) controller.abort();
      controllers.delete(id);
      replies.delete(id);
      return true;
    },
    // The group's name and number as the page heads it, and the page's title.
    title() {
      const heading = document.getElementById('groupTit');
      return document.title + ' ' + (heading ? heading.textContent : '');
    },
  };
})();
