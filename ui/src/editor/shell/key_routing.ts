import { is_editable_element } from '../../common/typing_target';
import { TOOLS, type ToolId } from './editor_tools';

/** What was under the keyboard focus when a key was pressed. */
export type KeyTarget = 'field' | 'slider' | 'other';

export interface KeyInput {
  readonly key: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
  readonly repeat: boolean;
  readonly defaultPrevented: boolean;
  readonly target: KeyTarget;
  /** Inside an open dialog or menu. */
  readonly inDialog: boolean;
}

export interface KeyContext {
  readonly exportOpen: boolean;
  readonly overlayTracks: boolean;
  /** A text, object, click or key is selected. */
  readonly overlaySelected: boolean;
  readonly audioSelected: boolean;
  readonly hasSelection: boolean;
  /** A placement, a selection or a tool other than select is active: Esc has something to undo. */
  readonly escapable: boolean;
  readonly tools: readonly ToolId[];
}

export type KeyAction =
  | { readonly type: 'toggle-play' }
  | { readonly type: 'step'; readonly ms: number }
  | { readonly type: 'undo' }
  | { readonly type: 'redo' }
  | { readonly type: 'save' }
  | { readonly type: 'canvas-zoom'; readonly step: 'in' | 'out' | 'fit' }
  | { readonly type: 'move-track'; readonly direction: 'up' | 'down' }
  | { readonly type: 'nudge'; readonly ms: number }
  | { readonly type: 'delete' }
  | { readonly type: 'escape' }
  | { readonly type: 'shortcuts' }
  | { readonly type: 'tool'; readonly tool: ToolId };

/**
 * The editor's action for a key press, or null when the key is not the editor's: keys pass while
 * the export view is open, when something handled them already, inside dialogs and menus, and
 * while typing in a field (Space and K still play on a slider).
 */
export function route_key(input: KeyInput, context: KeyContext): KeyAction | null {
  if (context.exportOpen || input.defaultPrevented || input.inDialog) return null;
  const key = input.key.length === 1 ? input.key.toLowerCase() : input.key;
  const command = input.ctrlKey || input.metaKey;
  const playKey = (key === ' ' || key === 'k') && !command && !input.altKey && !input.shiftKey;
  if (input.target === 'field' || (input.target === 'slider' && !playKey)) return null;
  if (playKey) return input.repeat ? null : { type: 'toggle-play' };
  if (command) {
    if (key === 'z') return { type: input.shiftKey ? 'redo' : 'undo' };
    if (key === 'y' && input.ctrlKey) return { type: 'redo' };
    if (key === 's') return { type: 'save' };
    if (key === '=' || key === '+') return { type: 'canvas-zoom', step: 'in' };
    if (key === '-' || key === '_') return { type: 'canvas-zoom', step: 'out' };
    if (key === '0') return { type: 'canvas-zoom', step: 'fit' };
    return null;
  }
  if (input.altKey) {
    if ((key === 'ArrowUp' || key === 'ArrowDown') && context.overlayTracks && context.overlaySelected) {
      return { type: 'move-track', direction: key === 'ArrowUp' ? 'up' : 'down' };
    }
    if ((key === 'ArrowLeft' || key === 'ArrowRight') && (context.overlaySelected || context.audioSelected)) {
      const ms = input.shiftKey ? 1000 : 100;
      return { type: 'nudge', ms: key === 'ArrowLeft' ? -ms : ms };
    }
    return null;
  }
  if (key === 'ArrowLeft' || key === 'ArrowRight') {
    const ms = input.shiftKey ? 5000 : 1000;
    return { type: 'step', ms: key === 'ArrowLeft' ? -ms : ms };
  }
  if (key === '?') return { type: 'shortcuts' };
  // Every key below names no modifier: with Shift held it is not the editor's.
  if (input.shiftKey) return null;
  if (key === 'Delete' || key === 'Backspace') return context.hasSelection ? { type: 'delete' } : null;
  if (key === 'Escape') return context.escapable ? { type: 'escape' } : null;
  const tool = TOOLS.find((entry) => entry.key === key);
  return tool !== undefined && context.tools.includes(tool.id) ? { type: 'tool', tool: tool.id } : null;
}

/** How the focused element takes keys: a text field, select or editable element; a slider; or neither. */
export function key_target(element: Element | null): KeyTarget {
  if (element === null) return 'other';
  if (element.getAttribute('role') === 'slider' || (element instanceof HTMLInputElement && element.type === 'range')) return 'slider';
  return is_editable_element(element) ? 'field' : 'other';
}
