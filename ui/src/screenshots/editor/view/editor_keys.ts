import type { ToolId } from './editor_tools';
import { tool_for_key } from './editor_tools';

/** What a key press on the editor's window asks for. */
export type KeyCommand =
  | { readonly kind: 'undo' | 'redo' | 'copy' | 'save' | 'save-as' | 'primary' | 'zoom-in' | 'zoom-out' | 'fit' | 'actual-size' }
  | { readonly kind: 'cancel-crop' | 'clear-selection' | 'close' | 'apply-crop' | 'delete' | 'crop' | 'background' }
  | { readonly kind: 'nudge'; readonly dx: number; readonly dy: number }
  | { readonly kind: 'tool'; readonly tool: ToolId };

export interface KeyPress {
  readonly key: string;
  /** Command or Control. */
  readonly command: boolean;
  readonly shift: boolean;
  readonly alt: boolean;
}

export interface KeyContext {
  readonly cropping: boolean;
  readonly has_selection: boolean;
  readonly can_close: boolean;
  readonly can_copy: boolean;
  /** Text is selected on the page, which Ctrl+C then copies instead. */
  readonly text_selected: boolean;
  /** The size unit of the picture: arrow keys move a markup by it. */
  readonly unit: number;
}

const ARROWS: Readonly<Record<string, readonly [number, number]>> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

function command_key(press: KeyPress, context: KeyContext): KeyCommand | null {
  const key = press.key.length === 1 ? press.key.toLowerCase() : press.key;
  switch (key) {
    case 'z':
      return { kind: press.shift ? 'redo' : 'undo' };
    case 'y':
      return { kind: 'redo' };
    case 'c':
      return context.can_copy && !context.text_selected ? { kind: 'copy' } : null;
    case 's':
      return { kind: press.shift ? 'save-as' : 'save' };
    case 'Enter':
      return { kind: 'primary' };
    case '=':
    case '+':
      return { kind: 'zoom-in' };
    case '-':
      return { kind: 'zoom-out' };
    case '0':
      return { kind: 'fit' };
    case '1':
      return { kind: 'actual-size' };
    default:
      return null;
  }
}

/** The command of a key press, none when the editor ignores it. */
export function key_command(press: KeyPress, context: KeyContext): KeyCommand | null {
  if (press.command) return command_key(press, context);
  if (press.alt) return null;
  if (press.key === 'Escape') {
    if (context.cropping) return { kind: 'cancel-crop' };
    if (context.has_selection) return { kind: 'clear-selection' };
    return context.can_close ? { kind: 'close' } : null;
  }
  if (press.key === 'Enter') return context.cropping ? { kind: 'apply-crop' } : null;
  if (press.key === 'Backspace' || press.key === 'Delete') return context.has_selection ? { kind: 'delete' } : null;
  const arrow = ARROWS[press.key];
  if (arrow) {
    if (!context.has_selection) return null;
    const step = (press.shift ? 10 : 1) * context.unit;
    return { kind: 'nudge', dx: arrow[0] * step, dy: arrow[1] * step };
  }
  if (press.key.toLowerCase() === 'c') return { kind: 'crop' };
  if (press.key.toLowerCase() === 'g') return { kind: 'background' };
  const tool = press.key.length === 1 ? tool_for_key(press.key) : null;
  return tool === null ? null : { kind: 'tool', tool };
}
