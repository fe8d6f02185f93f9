/** What the capture stack window shows and how its cards behave, apart from React and the core. */

export type CaptureKind = 'screenshot' | 'video' | 'gif' | 'studio';
export type StackCorner = 'bottom-right' | 'bottom-left';

export interface Capture {
  readonly id: string;
  readonly kind: CaptureKind;
  readonly path: string;
  readonly projectId: string | null;
  readonly title: string;
  readonly width: number;
  readonly height: number;
  readonly durationMs: number | null;
  readonly thumbnail: string | null;
  readonly createdAt: number;
  readonly displayId: number | null;
  readonly makingGif: boolean;
  readonly shareUrl?: string;
}

export interface StackCard {
  readonly capture: Capture;
  readonly pinned: boolean;
}

export interface StackSettings {
  readonly corner: StackCorner;
  readonly autoDismissSeconds: number;
}

export interface StackView {
  readonly cards: readonly StackCard[];
  readonly settings: StackSettings;
  readonly collapsed: boolean;
}

export const DEFAULT_STACK_SETTINGS: StackSettings = { corner: 'bottom-right', autoDismissSeconds: 0 };
export const EMPTY_STACK: StackView = { cards: [], settings: DEFAULT_STACK_SETTINGS, collapsed: false };

export const CARD_WIDTH = 232;
export const CARD_GAP = 10;
export const STACK_PADDING = 12;
export const GESTURE_TRAVEL = 6;
export const COLLAPSE_TRAVEL = 60;
export const EXPAND_TRAVEL = 12;
export const SLIDE_MS = 180;
export const CONFIRMATION_MS = 2000;
export const PILL_PULSE_MS = 1400;
export const LONGEST_GIF_MS = 300000;

const KINDS: readonly CaptureKind[] = ['screenshot', 'video', 'gif', 'studio'];

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
function numberOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}
function textOrNull(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

function readCapture(value: unknown): Capture | null {
  if (!isRecord(value)) return null;
  const { id, kind, path, title } = value;
  if (typeof id !== 'string' || typeof path !== 'string' || typeof title !== 'string') return null;
  if (!KINDS.includes(kind as CaptureKind)) return null;
  return {
    id,
    kind: kind as CaptureKind,
    path,
    projectId: textOrNull(value.projectId),
    title,
    width: numberOr(value.width, 0),
    height: numberOr(value.height, 0),
    durationMs: typeof value.durationMs === 'number' ? value.durationMs : null,
    thumbnail: textOrNull(value.thumbnail),
    createdAt: numberOr(value.createdAt, 0),
    displayId: typeof value.displayId === 'number' ? value.displayId : null,
    makingGif: value.makingGif === true,
    ...(typeof value.shareUrl === 'string' ? { shareUrl: value.shareUrl } : {}),
  };
}

export function read_stack_settings(value: unknown): StackSettings | null {
  if (!isRecord(value)) return null;
  return {
    corner: value.corner === 'bottom-left' ? 'bottom-left' : 'bottom-right',
    autoDismissSeconds: Math.max(0, numberOr(value.autoDismissSeconds, 0)),
  };
}

/** A `StackView` from the core, or null for anything that is none; bad cards are left out. */
export function read_stack_view(value: unknown): StackView | null {
  if (!isRecord(value) || !Array.isArray(value.cards)) return null;
  const cards: StackCard[] = [];
  for (const card of value.cards) {
    const capture = isRecord(card) ? readCapture(card.capture) : null;
    if (capture !== null && isRecord(card)) cards.push({ capture, pinned: card.pinned === true });
  }
  return { cards, settings: read_stack_settings(value.settings) ?? DEFAULT_STACK_SETTINGS, collapsed: value.collapsed === true };
}

/** The preview's height for a card 232 px wide: the picture's proportion, held to 84 … 168. */
export function preview_height(width: number, height: number): number {
  if (width <= 0 || height <= 0) return Math.round((CARD_WIDTH * 10) / 16);
  return Math.min(168, Math.max(84, Math.round((CARD_WIDTH * height) / width)));
}

/** The GIF's file name made from the recording's: "Vantorix-Recording.gif" when nothing is left. */
export function gif_file_name(recordingPath: string): string {
  const name = recordingPath.split(/[\\/]/).pop() ?? '';
  const base = name
    .replace(/\.mp4$/i, '')
    .replace(/[^\p{L}\p{N}._-]+/gu, '-')
    .replace(/^[-.]+|[-.]+$/g, '');
  return `${base === '' ? 'Vantorix-Recording' : base}.gif`;
}

export type Gesture = 'none' | 'collapse' | 'drag';

/** What a pointer that went down at `from` and is now at `to` does. */
export function classify_gesture(from: { x: number; y: number }, to: { x: number; y: number }): Gesture {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  if (Math.hypot(dx, dy) < GESTURE_TRAVEL) return 'none';
  return dy > 0 && dy > 1.5 * Math.abs(dx) ? 'collapse' : 'drag';
}

/** "Show 1 capture", "Show 3 captures". */
export function pill_label(count: number): string {
  return `Show ${count} ${count === 1 ? 'capture' : 'captures'}`;
}

/** Whether the ids of `next` hold one that `previous` did not. */
export function gained_card(previous: readonly string[], next: readonly string[]): boolean {
  return next.some((id) => !previous.includes(id));
}

export type ShareAction = 'copy' | 'export' | 'upload';

export interface ShareFacts {
  readonly kind: CaptureKind;
  readonly shareLink: string | null;
  /** Whether the card's project has a published export; null while unknown or without a project. */
  readonly hasPublished: boolean | null;
}

/** What the share button does; none for a GIF card. */
export function share_action({ kind, shareLink, hasPublished }: ShareFacts): ShareAction | null {
  if (kind === 'gif') return null;
  if (shareLink !== null) return 'copy';
  if (kind === 'studio' && hasPublished !== true) return 'export';
  return 'upload';
}

export const SHARE_BUTTON_LABELS: Readonly<Record<ShareAction, string>> = {
  copy: 'Copy link',
  export: 'Export in Studio to share',
  upload: 'Upload and copy link',
};
export const SHARE_MENU_LABELS: Readonly<Record<ShareAction, string>> = {
  copy: 'Copy Link',
  export: 'Export in Studio to Share',
  upload: 'Upload and Copy Link',
};

export interface CardMenuFacts extends ShareFacts {
  readonly canEdit: boolean;
  readonly pinned: boolean;
  readonly hasSavedCopy: boolean;
  readonly revealLabel: string;
}

export type CardMenuAction = 'copy' | 'save' | 'edit' | 'share' | 'open-link' | 'reveal' | 'reveal-saved' | 'pin' | 'close';

// A card menu's rows and the panel around them, in points: rows of 32, the panel's padding and
// border, its distance from the pointer and the margin it keeps from the window's edge.
const MENU_ROW = 32;
const MENU_FRAME = 10 + 2 + 8;

/**
 * The window height that lets a card menu of `rows` entries open whole above a pointer standing
 * `fromBottom` points above the window's bottom edge. The stack window is only as tall as its
 * cards, and grows upwards, so the cards stay where they are while the menu is open.
 */
export function card_menu_room(rows: number, fromBottom: number): number {
  return Math.ceil(Math.max(0, fromBottom) + rows * MENU_ROW + MENU_FRAME);
}

/** The card's context menu, in its order. */
export function card_menu(facts: CardMenuFacts): readonly { readonly id: CardMenuAction; readonly text: string }[] {
  const share = share_action(facts);
  return [
    { id: 'copy', text: 'Copy' },
    { id: 'save', text: 'Save As…' },
    ...(facts.canEdit ? [{ id: 'edit' as const, text: facts.kind === 'screenshot' ? 'Annotate' : 'Open in Studio' }] : []),
    ...(share !== null ? [{ id: 'share' as const, text: SHARE_MENU_LABELS[share] }] : []),
    ...(facts.shareLink !== null ? [{ id: 'open-link' as const, text: 'Open Link' }] : []),
    { id: 'reveal', text: facts.revealLabel },
    ...(facts.hasSavedCopy ? [{ id: 'reveal-saved' as const, text: `${facts.revealLabel} (Saved Copy)` }] : []),
    { id: 'pin', text: facts.pinned ? 'Unpin' : 'Pin' },
    { id: 'close', text: 'Close' },
  ];
}

/** Whether the card may be edited: screenshots with the editor on, and any card with a project. */
export function can_edit(capture: Capture, screenshotEditor: boolean): boolean {
  return capture.kind === 'screenshot' ? screenshotEditor : capture.projectId !== null;
}

/** Whether an error text asks the user to sign in. */
export function mentions_sign_in(text: string): boolean {
  return /sign in/i.test(text);
}

/** The link as the footer shows it, without its web scheme. */
export function link_without_scheme(url: string): string {
  return url.replace(/^https?:\/\//i, '');
}

/** The automatic close waits while the card is pinned, hovered, busy or making its GIF. */
export function auto_dismiss_delay(
  settings: StackSettings,
  card: { readonly pinned: boolean; readonly hovered: boolean; readonly busy: boolean; readonly makingGif: boolean },
): number | null {
  if (settings.autoDismissSeconds <= 0 || card.pinned || card.hovered || card.busy || card.makingGif) return null;
  return settings.autoDismissSeconds * 1000;
}

const DISMISS_CHOICES = [0, 10, 30, 60, 120] as const;

function dismissLabel(seconds: number): string {
  if (seconds === 0) return 'Never (close them yourself)';
  if (seconds < 60) return `After ${seconds} seconds`;
  const minutes = seconds / 60;
  return seconds === 60 ? 'After 1 minute' : `After ${minutes} minutes`;
}

/** The choices of "Close unpinned cards", with the stored value when it is none of them. */
export function dismiss_choices(stored: number): readonly { readonly seconds: number; readonly label: string }[] {
  const values: number[] = [...DISMISS_CHOICES];
  if (!values.includes(stored)) values.push(stored);
  values.sort((a, b) => a - b);
  return values.map((seconds) => ({ seconds, label: dismissLabel(seconds) }));
}

/** The card's duration badge, none for screenshots and unknown lengths. */
export function duration_badge(capture: Capture, format: (ms: number) => string): string | null {
  if (capture.kind === 'screenshot' || capture.durationMs === null) return null;
  return format(capture.durationMs);
}

/** Why a GIF cannot be made before any frame is read; null when it can be tried. */
export function gif_refusal(durationMs: number): string | null {
  if (durationMs > LONGEST_GIF_MS) return `GIFs stop at ${LONGEST_GIF_MS / 60000} minutes. The recording is saved as an MP4 instead.`;
  return null;
}
