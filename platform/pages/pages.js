// Sends each handled event with the texts typed so far, and applies what the
// handler changed. A box from the handler blocks the page until answered.
// body[data-busy] counts events not yet answered, for whoever waits on them.
'use strict';
(() => {
  const body = document.body;
  const page = document.querySelector('.ds-page');
  let busy = 1;  // the load step
  const setBusy = (d) => { busy += d; body.dataset.busy = String(busy); };
  const url = new URL(location.pathname, location.href);
  url.protocol = 'ws:';
  url.port = body.dataset.socketPort;
  const ws = new WebSocket(url.href);
  let ended = false;  // the program ended the page on purpose

  const freeze = () => {
    for (const b of document.querySelectorAll('.ds-overlay')) b.remove();
    for (const el of document.querySelectorAll('input, button')) el.disabled = true;
    page.inert = true;
  };

  // What the program holds of each box: only boxes typed in since go with
  // the next event.
  const known = {};
  for (const el of page.querySelectorAll('input.ds-text')) known[el.id] = el.defaultValue;
  const typed = () => {
    const v = {};
    for (const el of page.querySelectorAll('input.ds-text')) if (el.value !== known[el.id]) v[el.id] = el.value;
    return v;
  };
  // The most one message may carry; longer texts go each in a message of its own.
  const limit = Number(body.dataset.messageLimit) || 65536;
  const encoder = new TextEncoder();
  const size = (msg) => encoder.encode(JSON.stringify(msg)).length;
  const send = (msg) => { if (ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(msg)); };
  const fire = (id, event, arg) => {
    if (ws.readyState !== WebSocket.OPEN) return;
    const values = typed();
    const msg = { type: 'event', id, event, arg: arg || '', values };
    if (size(msg) > limit) {
      const each = Object.keys(values).map((box) => ({ type: 'values', values: { [box]: values[box] } }));
      const tooLong = each.find((m) => size(m) > limit - 64);
      if (tooLong) {
        const box = document.getElementById(Object.keys(tooLong.values)[0]);
        notice(`The text in this box is too long to send to the program: it holds ${box.value.length} characters. ` +
          'Shorten it, then try again.', box);
        return;
      }
      for (const m of each) send(m);
      msg.values = {};
    }
    for (const box of Object.keys(values)) known[box] = values[box];
    setBusy(+1);
    send(msg);
  };

  // A combo box: its list opens below the edit field; a pick puts the item
  // in the field, which goes to the page with the next event like any text.
  const closeList = (combo) => {
    combo.querySelector('.ds-combo-list').hidden = true;
    combo.querySelector('input').setAttribute('aria-expanded', 'false');
  };
  const openList = (combo) => {
    const input = combo.querySelector('input');
    if (input.disabled) return;
    const list = combo.querySelector('.ds-combo-list');
    list.hidden = false;
    input.setAttribute('aria-expanded', 'true');
    for (const o of list.children) o.setAttribute('aria-selected', String(o.textContent === input.value));
  };
  const pick = (combo, option) => {
    const input = combo.querySelector('input');
    input.value = option.textContent;
    closeList(combo);
    input.focus();
  };
  // Up and down step through the items, as in a desktop combo box.
  const step = (combo, by) => {
    const input = combo.querySelector('input');
    const items = [...combo.querySelectorAll('.ds-combo-list li')];
    if (!items.length) return;
    const at = items.findIndex((o) => o.textContent === input.value);
    const next = at < 0 ? (by > 0 ? 0 : items.length - 1) : Math.min(items.length - 1, Math.max(0, at + by));
    input.value = items[next].textContent;
    for (const o of items) o.setAttribute('aria-selected', String(o === items[next]));
  };
  page.addEventListener('keydown', (e) => {
    const combo = e.target.closest('.ds-combo');
    if (!combo || e.target.tagName !== 'INPUT') return;
    const list = combo.querySelector('.ds-combo-list');
    if (e.key === 'F4' || (e.altKey && (e.key === 'ArrowDown' || e.key === 'ArrowUp'))) {
      e.preventDefault();
      if (list.hidden) openList(combo); else closeList(combo);
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      step(combo, e.key === 'ArrowDown' ? 1 : -1);
    } else if ((e.key === 'Enter' || e.key === 'Escape') && !list.hidden) {
      e.preventDefault();
      closeList(combo);
    }
  });
  page.addEventListener('focusout', (e) => {
    const combo = e.target.closest('.ds-combo');
    if (combo && !combo.contains(e.relatedTarget)) closeList(combo);
  });
  page.addEventListener('mousedown', (e) => {
    // Keeps the focus in the edit field while the list is used.
    if (e.target.closest('.ds-combo-list, .ds-combo-open')) e.preventDefault();
  });

  const apply = (changes) => {
    for (const c of changes) {
      if (c.navigate) { location.href = new URL(c.navigate, location.href).href; continue; }
      if (c.focus) { const f = document.getElementById(c.focus); if (f) f.focus(); continue; }
      const el = document.getElementById(c.id);
      if (!el) continue;
      if ('value' in c) { el.value = c.value; known[c.id] = c.value; }
      if ('text' in c) {
        const caption = el.querySelector('.ds-data-caption');
        (caption || el).textContent = c.text;
      }
      if ('enabled' in c) {
        if (el.matches('input, button')) el.disabled = !c.enabled;
        const combo = el.closest('.ds-combo');
        if (combo) { combo.querySelector('.ds-combo-open').disabled = !c.enabled; closeList(combo); }
        for (const b of el.querySelectorAll('button')) b.disabled = !c.enabled;
        el.classList.toggle('ds-disabled', !c.enabled);
      }
    }
  };

  // msg.local: a box of the page's own, whose answer goes nowhere.
  const dialog = (msg) => {
    // Like a desktop box, it gives the focus back to the control that had it.
    const before = document.activeElement;
    const overlay = document.createElement('div');
    overlay.className = 'ds-overlay';
    const box = document.createElement('div');
    box.className = 'ds-dialog';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    const title = document.createElement('div');
    title.className = 'ds-dialog-title';
    title.textContent = msg.title;
    box.setAttribute('aria-label', msg.title);
    const content = document.createElement('div');
    content.className = 'ds-dialog-body';
    if (msg.icon) {
      const icon = document.createElement('div');
      icon.className = 'ds-icon ds-icon-' + msg.icon;
      icon.textContent = { critical: '\u00d7', question: '?', exclamation: '!', information: 'i' }[msg.icon] || '';
      icon.setAttribute('aria-hidden', 'true');
      content.append(icon);
    }
    const text = document.createElement('div');
    text.className = 'ds-dialog-text';
    text.textContent = msg.text;
    content.append(text);
    const row = document.createElement('div');
    row.className = 'ds-dialog-buttons';
    box.append(title, content);
    const close = (answer) => {
      overlay.remove();
      page.inert = false;
      if (before && page.contains(before)) before.focus();
      if (!msg.local) send(Object.assign({ type: 'answer' }, answer));
    };
    let first, cancel;
    if (msg.kind === 'input') {
      const input = document.createElement('input');
      input.type = 'text';
      input.className = 'ds-dialog-input';
      input.autocomplete = 'off';
      text.after(input);
      content.classList.add('ds-dialog-prompt');
      const ok = document.createElement('button');
      ok.type = 'button'; ok.textContent = 'OK';
      ok.addEventListener('click', () => close({ text: input.value }));
      const no = document.createElement('button');
      no.type = 'button'; no.textContent = 'Cancel';
      no.addEventListener('click', () => close({ cancel: true }));
      row.append(ok, no);
      first = input; cancel = no;
      input.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); ok.click(); } });
    } else {
      for (const b of msg.buttons) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = b.label;
        button.dataset.answer = String(b.value);
        button.addEventListener('click', () => close({ button: b.value }));
        row.append(button);
        if (!first || b.default) first = button;
        if (b.value === 2) cancel = button;
      }
      if (msg.buttons.length === 1) cancel = first;
    }
    box.append(row);
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape' && cancel) { e.preventDefault(); cancel.click(); }
    });
    overlay.append(box);
    page.inert = true;
    body.append(overlay);
    first.focus();
  };

  const notice = (text, box) => {
    if (box) box.focus();
    dialog({ kind: 'message', local: true, title: document.title, icon: 'exclamation', text,
      buttons: [{ label: 'OK', value: 1, default: true }] });
  };

  ws.addEventListener('message', (m) => {
    const msg = JSON.parse(m.data);
    if (msg.type === 'apply') {
      apply(msg.changes);
      if (msg.done) setBusy(-1);
    } else if (msg.type === 'dialog') {
      dialog(msg);
    } else if (msg.type === 'end') {
      ended = true;
      ws.close();
      freeze();
    }
  });
  // With its socket gone the page can do nothing more: nothing may look live,
  // and unless the program ended it, the page says why and what to do.
  // A page the program had no room for is told so in the close's reason.
  ws.addEventListener('close', (e) => {
    body.dataset.closed = '1';
    freeze();
    if (ended) return;
    const note = document.createElement('div');
    note.className = 'ds-lost';
    note.setAttribute('role', 'alert');
    note.textContent = e.code === 1013 && e.reason ? e.reason
      : 'This page has lost its connection to the program. Reload the page to go on.';
    body.prepend(note);
  });

  page.addEventListener('click', (e) => {
    const combo = e.target.closest('.ds-combo');
    if (combo) {
      const option = e.target.closest('.ds-combo-list li');
      if (option) pick(combo, option);
      else if (e.target.closest('.ds-combo-open')) {
        if (combo.querySelector('.ds-combo-list').hidden) openList(combo); else closeList(combo);
        combo.querySelector('input').focus();
      }
      return;
    }
    const button = e.target.closest('button');
    if (!button || button.disabled) return;
    const data = button.closest('.ds-data');
    if (data) fire(data.id, 'move', button.dataset.move);
    else if (button.id) fire(button.id, 'click');
  });
  page.addEventListener('change', (e) => {
    if (e.target.matches('input.ds-text')) fire(e.target.id, 'change');
  });
})();
