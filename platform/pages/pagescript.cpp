#include "pagescript.h"

namespace deskset::pages {

// Sends each handled event with the texts typed so far, and applies what the
// handler changed. A box from the handler blocks the page until answered.
// body[data-busy] counts events not yet answered, for whoever waits on them.
QByteArray pageScript() {
  return QByteArrayLiteral(R"JS('use strict';
(() => {
  const body = document.body;
  const page = document.querySelector('.ds-page');
  let busy = 1;  // the load step
  const setBusy = (d) => { busy += d; body.dataset.busy = String(busy); };
  const url = new URL(location.pathname, location.href);
  url.protocol = 'ws:';
  url.port = body.dataset.socketPort;
  const ws = new WebSocket(url.href);

  const values = () => {
    const v = {};
    for (const el of page.querySelectorAll('input.ds-text')) v[el.id] = el.value;
    return v;
  };
  const send = (msg) => { if (ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(msg)); };
  const fire = (id, event, arg) => {
    if (ws.readyState !== WebSocket.OPEN) return;
    setBusy(+1);
    send({ type: 'event', id, event, arg: arg || '', values: values() });
  };

  const apply = (changes) => {
    for (const c of changes) {
      if (c.navigate) { location.href = new URL(c.navigate, location.href).href; continue; }
      if (c.focus) { const f = document.getElementById(c.focus); if (f) f.focus(); continue; }
      const el = document.getElementById(c.id);
      if (!el) continue;
      if ('value' in c) el.value = c.value;
      if ('text' in c) {
        const caption = el.querySelector('.ds-data-caption');
        (caption || el).textContent = c.text;
      }
      if ('enabled' in c) {
        if (el.matches('input, button')) el.disabled = !c.enabled;
        for (const b of el.querySelectorAll('button')) b.disabled = !c.enabled;
        el.classList.toggle('ds-disabled', !c.enabled);
      }
    }
  };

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
      send(Object.assign({ type: 'answer' }, answer));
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
        if (!first) first = button;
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

  ws.addEventListener('message', (m) => {
    const msg = JSON.parse(m.data);
    if (msg.type === 'apply') {
      apply(msg.changes);
      if (msg.done) setBusy(-1);
    } else if (msg.type === 'dialog') {
      dialog(msg);
    } else if (msg.type === 'end') {
      ws.close();
      page.inert = true;
    }
  });
  ws.addEventListener('close', () => { body.dataset.closed = '1'; });

  page.addEventListener('click', (e) => {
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
)JS");
}

QByteArray pageStyle() {
  return QByteArrayLiteral(R"CSS(html, body { margin: 0; padding: 0; }
.ds-page { position: relative; overflow: hidden; }
.ds-page > * { position: absolute; box-sizing: border-box; margin: 0; }
.ds-label { overflow: hidden; white-space: pre-wrap; line-height: 1.15; color: #000; }
.ds-text { padding: 1px 3px; border: 2px inset #d4d0c8; background: #fff; color: #000; }
.ds-button { padding: 0 2px; border: 2px outset #e3e3e3; background: #f0f0f0; color: #000; }
.ds-button:active:not(:disabled) { border-style: inset; }
.ds-button:disabled { color: #a0a0a0; }
.ds-button:focus-visible, .ds-data button:focus-visible { outline: 1px dotted #000; outline-offset: -5px; }
.ds-data { display: flex; align-items: stretch; border: 1px solid #808080; background: #f0f0f0; }
.ds-data button { width: 20px; white-space: nowrap; letter-spacing: -2px; padding: 0; border: 2px outset #e3e3e3; background: #f0f0f0; font-size: 9px; color: #000; }
.ds-data button:active { border-style: inset; }
.ds-data-caption { flex: 1; display: flex; align-items: center; padding: 0 4px; background: #fff; overflow: hidden; white-space: nowrap; }
.ds-overlay { position: fixed; inset: 0; display: flex; align-items: center; justify-content: center; background: rgba(0, 0, 0, 0.08); }
.ds-dialog { min-width: 260px; max-width: 480px; background: #f0f0f0; border: 1px solid #707070; box-shadow: 2px 4px 14px rgba(0, 0, 0, 0.35); font: 9pt 'Liberation Sans', sans-serif; color: #000; }
.ds-dialog-title { padding: 5px 8px; background: #2a5a9c; color: #fff; font-weight: bold; }
.ds-dialog-body { display: flex; align-items: center; gap: 14px; padding: 18px 16px 10px; background: #fff; }
.ds-dialog-prompt { flex-direction: column; align-items: stretch; gap: 8px; }
.ds-dialog-text { white-space: pre-wrap; }
.ds-dialog-input { font: inherit; padding: 2px 4px; }
.ds-icon { flex: none; width: 32px; height: 32px; border-radius: 50%; display: flex; align-items: center; justify-content: center; font: bold 20px 'Liberation Serif', serif; color: #fff; }
.ds-icon-information { background: #1f6fd0; }
.ds-icon-question { background: #1f6fd0; }
.ds-icon-exclamation { background: #f2c200; color: #000; border-radius: 3px; clip-path: polygon(50% 0, 100% 100%, 0 100%); padding-top: 8px; box-sizing: border-box; }
.ds-icon-critical { background: #d22; }
.ds-dialog-buttons { display: flex; justify-content: flex-end; gap: 8px; padding: 10px 12px; }
.ds-dialog-buttons button { min-width: 75px; padding: 3px 10px; font: inherit; }
)CSS");
}

}  // namespace deskset::pages
