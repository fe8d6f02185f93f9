// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { holds_only, is_in_open_layer, is_typing_target } from './typing_target';

function element(html: string): Element {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  document.body.append(holder);
  const inner = holder.querySelector('[data-target]') ?? holder.firstElementChild;
  if (inner === null) throw new Error(`no element in ${html}`);
  return inner;
}

const press = (target: EventTarget | null, extra: { isComposing?: boolean; keyCode?: number } = {}) => ({
  target,
  isComposing: extra.isComposing ?? false,
  keyCode: extra.keyCode ?? 0,
});

describe('is_typing_target', () => {
  it.each([
    ['a text field', '<input type="text">', true],
    ['a number field', '<input type="number">', true],
    ['a search field', '<input type="search">', true],
    ['a text area', '<textarea></textarea>', true],
    ['a select', '<select><option>a</option></select>', true],
    ['an editable element', '<div contenteditable="true">x</div>', true],
    ['text inside an editable element', '<div contenteditable="true"><b data-target>x</b></div>', true],
    ['a button', '<button>Go</button>', false],
    ['a check box', '<input type="checkbox">', false],
    ['a range', '<input type="range">', false],
    ['a plain block', '<div tabindex="0">x</div>', false],
  ])('%s: %s', (_name, html, expected) => {
    expect(is_typing_target(press(element(html)))).toBe(expected);
  });

  it('holds every key of an input method composition, wherever the focus is', () => {
    const button = element('<button>Go</button>');
    expect(is_typing_target(press(button, { isComposing: true }))).toBe(true);
    // Some engines mark a key that feeds the composition only by its key code.
    expect(is_typing_target(press(button, { keyCode: 229 }))).toBe(true);
    expect(is_typing_target(press(window))).toBe(false);
  });
});

describe('is_in_open_layer', () => {
  it.each([
    ['a menu item', '<div role="menu"><div role="menuitemradio" data-target>Default</div></div>', true],
    ['a menu itself', '<div role="menu" tabindex="-1">x</div>', true],
    ['a list option', '<div role="listbox"><div role="option" data-target>a</div></div>', true],
    ['a button in a dialog', '<div role="dialog"><button data-target>OK</button></div>', true],
    ['a pop-over', '<div data-radix-popper-content-wrapper><div data-target tabindex="0">x</div></div>', true],
    ['a button of the page', '<section><button data-target>Record</button></section>', false],
    ["a menu's trigger", '<button aria-haspopup="menu">Microphone</button>', false],
  ])('%s', (_name, html, expected) => {
    expect(is_in_open_layer(element(html))).toBe(expected);
  });

  it('is false for what is no element', () => {
    expect(is_in_open_layer(window)).toBe(false);
    expect(is_in_open_layer(null)).toBe(false);
  });
});

describe('holds_only', () => {
  const held = (ctrlKey: boolean, shiftKey: boolean, altKey: boolean, metaKey: boolean) => ({ ctrlKey, shiftKey, altKey, metaKey });
  it.each([
    ['nothing named, nothing held', held(false, false, false, false), {}, true],
    ['nothing named, Shift held', held(false, true, false, false), {}, false],
    ['Ctrl named and held', held(true, false, false, false), { ctrl: true }, true],
    ['Ctrl named, Ctrl and Alt held', held(true, false, true, false), { ctrl: true }, false],
    ['Ctrl named, nothing held', held(false, false, false, false), { ctrl: true }, false],
    ['Ctrl and Shift named and held', held(true, true, false, false), { ctrl: true, shift: true }, true],
    ['Ctrl named, Super held', held(false, false, false, true), { ctrl: true }, false],
  ])('%s', (_name, event, named, expected) => {
    expect(holds_only(event, named)).toBe(expected);
  });
});
