import type { CapturedTarget } from './capture_event';
import { clean_ui_label } from './clean_ui_label';
import { cut_utf16 } from './guide_text';
import type { GuideStepAction } from './guide_types';
import { bold_phrase } from './inline_markup';
import { HIDDEN_AS } from './sensitive_values';

const ROLE_NOUNS: Readonly<Record<string, string>> = {
  button: 'this button',
  link: 'this link',
  icon: 'this icon',
  image: 'this image',
  textbox: 'this field',
  checkbox: 'this checkbox',
  radio: 'this option',
  option: 'this option',
  switch: 'this switch',
  tab: 'this tab',
  menu: 'this menu',
  menuitem: 'this menu item',
  combobox: 'this dropdown',
  cell: 'this cell',
  listitem: 'this item',
};

// Words at the end of a label that already name the control.
const NAMING_ENDINGS: Readonly<Record<string, readonly string[]>> = {
  field: ['field', 'box', 'input', 'search', 'bar'],
  tab: ['tab'],
  menu: ['menu'],
  dropdown: ['dropdown', 'menu', 'picker', 'list'],
  checkbox: ['checkbox', 'check box'],
  window: ['window'],
  button: ['button'],
};

const ROLE_PHRASE_NOUN: Readonly<Record<string, string>> = {
  textbox: 'field',
  tab: 'tab',
  checkbox: 'checkbox',
  combobox: 'dropdown',
  window: 'window',
};

function names_control(label: string, noun: string): boolean {
  if (!label.includes(' ')) return false;
  const lower = label.toLowerCase();
  return (NAMING_ENDINGS[noun] ?? []).some((ending) => lower === ending || lower.endsWith(` ${ending}`));
}

// "the {label} {noun}", or "the {label}" when the label already ends with the noun's word.
function noun_phrase(label: string, noun: string): string {
  return names_control(label, noun) ? `the ${bold_phrase(label)}` : `the ${bold_phrase(label)} ${noun}`;
}

function target_phrase(label: string, role: string | null): string {
  if (label === '') return ROLE_NOUNS[role ?? ''] ?? 'here';
  const noun = ROLE_PHRASE_NOUN[role ?? ''];
  if (noun !== undefined) return noun_phrase(label, noun);
  if (role === 'button' && names_control(label, 'button')) return `the ${bold_phrase(label)}`;
  return bold_phrase(label);
}

function quoted_value(value: string): string {
  let text = value.replace(/\s*\n\s*/g, ' ').trim();
  if (text.length > 80) text = `${text.slice(0, 79)}…`;
  return `"${text.replace(/[\\*`[\]]/g, (c) => `\\${c}`)}"`;
}

function typed_words(action: GuideStepAction, label: string): string {
  if (action.valueHidden === true) {
    const hidden = cut_utf16((action.hiddenAs ?? '').trim(), 40);
    if (hidden !== '') return hidden;
    if (/pass/i.test(label) || /pin\b/i.test(label)) return HIDDEN_AS.password;
    return 'the value';
  }
  return action.value !== undefined && action.value !== '' ? quoted_value(action.value) : 'the text';
}

function navigate_text(action: GuideStepAction, label: string): string {
  const address = action.value ?? '';
  let url: URL | null = null;
  try {
    url = /^https?:/i.test(address) ? new URL(address) : null;
  } catch {
    url = null;
  }
  if (url !== null) {
    const path = url.pathname === '/' ? '' : url.pathname.replace(/\/$/, '');
    let shown = url.host.replace(/^www\./, '') + path;
    if (shown.length > 60) shown = `${shown.slice(0, 59)}…`;
    return `Go to [${shown.replace(/[\\*`[\]()_]/g, (c) => `\\${c}`)}](${url.href})`;
  }
  return label === '' ? 'Go to the page' : `Go to ${bold_phrase(label)}`;
}

function select_text(action: GuideStepAction, label: string, role: string | null): string {
  const value = clean_ui_label(action.value);
  const container = clean_ui_label(action.container) || (role === 'combobox' ? label : '');
  if (value !== '' && container !== '') {
    const fromMenu = action.containerRole === 'menu' || (action.containerRole === undefined && role === 'menuitem');
    if (fromMenu) return `Select ${bold_phrase(value)} from ${noun_phrase(container, 'menu')}`;
    if (action.containerRole === 'list') return `Select ${bold_phrase(value)} in the ${bold_phrase(container)} list`;
    return `Select ${bold_phrase(value)} from ${noun_phrase(container, 'dropdown')}`;
  }
  if (value !== '') return `Select ${bold_phrase(value)}`;
  if (label !== '') return `Select ${bold_phrase(label)}`;
  return 'Select an option';
}

/** The instruction a reader follows for one step, with names in bold markup. */
export function step_instruction_text(action: GuideStepAction, target: CapturedTarget | null): string {
  const label = clean_ui_label(target?.label);
  const app = clean_ui_label(target?.app);
  const role = target?.role ?? null;
  const named = (fallback: string, text: (l: string) => string) => (label === '' ? fallback : text(bold_phrase(label)));
  switch (action.type) {
    case 'click':
    case 'double_click':
    case 'right_click': {
      if (action.type === 'click' && role === 'app') {
        const name = label || app;
        return name === '' ? 'Click here' : `Open ${bold_phrase(name)}`;
      }
      if (action.type === 'click' && role === 'menu' && label !== '') return `Open ${noun_phrase(label, 'menu')}`;
      if (action.type === 'click' && (role === 'radio' || role === 'option') && label !== '') return `Select ${bold_phrase(label)}`;
      if (action.type === 'click' && role === 'switch' && label !== '') return `Turn ${bold_phrase(label)} on or off`;
      const verb = { click: 'Click', double_click: 'Double-click', right_click: 'Right-click' }[action.type];
      return `${verb} ${target_phrase(label, role)}`;
    }
    case 'hover':
      return named('Hover here', (l) => `Hover over ${l}`);
    case 'type': {
      let text = `Type ${typed_words(action, label)}`;
      if (label !== '') text += ` in ${names_control(label, 'field') ? `the ${bold_phrase(label)}` : `the ${bold_phrase(label)} field`}`;
      if (action.submitKey !== undefined) text += ` and press ${bold_phrase(action.submitKey)}`;
      return text;
    }
    case 'key': {
      const key = clean_ui_label(action.value);
      return key === '' ? 'Press the key' : `Press ${bold_phrase(key)}`;
    }
    case 'navigate':
      return navigate_text(action, label);
    case 'select':
      return select_text(action, label, role);
    case 'check':
      return named('Check the box', (l) => `Check ${l}`);
    case 'uncheck':
      return named('Uncheck the box', (l) => `Uncheck ${l}`);
    case 'scroll': {
      const direction = action.direction ?? 'down';
      return named(`Scroll ${direction}`, (l) => `Scroll ${direction} in ${l}`);
    }
    case 'drag': {
      const to = clean_ui_label(action.value);
      if (label === '') return 'Drag here';
      return to === '' ? `Drag ${bold_phrase(label)}` : `Drag ${bold_phrase(label)} to ${bold_phrase(to)}`;
    }
    case 'open_app': {
      const name = label || app;
      return name === '' ? 'Open the app' : `Open ${bold_phrase(name)}`;
    }
    case 'switch_app': {
      const name = app || label;
      return name === '' ? 'Switch apps' : `Switch to ${bold_phrase(name)}`;
    }
    default:
      return named('Continue', (l) => `Use ${l}`);
  }
}
