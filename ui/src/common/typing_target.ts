/** Input types that take typed text; a button, box or range in an `input` does not. */
const TYPED_INPUT_TYPES = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number', 'date', 'time', 'datetime-local', 'month', 'week']);

/** An element that keys type into: a text field, a text area, a select or an editable element. */
export function is_editable_element(element: EventTarget | null): boolean {
  if (typeof HTMLElement === 'undefined' || !(element instanceof HTMLElement)) return false;
  if (element instanceof HTMLInputElement) return TYPED_INPUT_TYPES.has(element.type);
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  // Text inside an editable element takes keys too; an engine without isContentEditable reads the attribute.
  return element.isContentEditable || element.closest('[contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]') !== null;
}

/** An element inside an open list, menu, pop-over or dialog, whose keys (Enter, Esc, letters) are its own. */
export function is_in_open_layer(element: EventTarget | null): boolean {
  if (typeof Element === 'undefined' || !(element instanceof Element)) return false;
  return element.closest('[role="listbox"], [role="menu"], [role="dialog"], [data-radix-popper-content-wrapper]') !== null;
}

/** The part of a key press that tells whether it belongs to typing. */
export type TypedKey = Pick<KeyboardEvent, 'target' | 'isComposing' | 'keyCode'>;

/**
 * Whether a key press belongs to what is being typed, so that no shortcut may act on it: the focus
 * is in an editable element, or an input method is composing (browsers report a press that feeds
 * the composition with keyCode 229, some before `isComposing` is set).
 */
export function is_typing_target(event: TypedKey): boolean {
  return event.isComposing || event.keyCode === 229 || is_editable_element(event.target);
}

/** The modifiers a shortcut names; a press holding any other is not that shortcut. */
export interface NamedModifiers {
  readonly ctrl?: boolean;
  readonly shift?: boolean;
  readonly alt?: boolean;
  readonly meta?: boolean;
}

/** Whether exactly the named modifiers are held. */
export function holds_only(event: Pick<KeyboardEvent, 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey'>, named: NamedModifiers = {}): boolean {
  return (
    event.ctrlKey === (named.ctrl ?? false) &&
    event.shiftKey === (named.shift ?? false) &&
    event.altKey === (named.alt ?? false) &&
    event.metaKey === (named.meta ?? false)
  );
}
