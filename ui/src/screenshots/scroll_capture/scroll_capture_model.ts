import { captureName } from '../../common/format';

export type ScrollStatus = 'starting' | 'scrolling' | 'idle' | 'lost' | 'full' | 'end' | 'error';

/** One report of the capture thread ("scroll-capture-progress"). */
export interface ScrollProgress {
  readonly height: number;
  readonly width: number;
  readonly status: ScrollStatus;
  readonly auto: boolean;
  readonly message: string | null;
}

export const INITIAL_PROGRESS: ScrollProgress = { height: 0, width: 0, status: 'starting', auto: false, message: null };

export const STATUS_TEXT: Record<ScrollStatus, string> = {
  starting: 'Scroll inside the outline',
  scrolling: 'Capturing… keep scrolling',
  idle: 'Scroll down to add more',
  lost: 'Too fast: scroll back up a bit',
  full: 'Longest size reached. Press Done',
  end: 'Reached the end',
  error: 'The capture stopped',
};

export const SCROLL_TEXT = {
  autoScroll: 'Auto-scroll',
  stop: 'Stop',
  autoTip: 'Scroll for me until the end of the page',
  needsAccessibility: 'Auto-scroll needs Accessibility',
  openSettings: 'Open settings',
  done: 'Done',
  cancel: 'Cancel',
} as const;

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value) && value >= 0;

/** A progress payload as the core sends it; null for anything else. */
export function read_scroll_progress(payload: unknown): ScrollProgress | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { height, width, status, auto, message } = payload as Record<string, unknown>;
  if (!isCount(height) || !isCount(width) || typeof auto !== 'boolean') return null;
  if (typeof status !== 'string' || !Object.hasOwn(STATUS_TEXT, status)) return null;
  if (message !== null && typeof message !== 'string') return null;
  return { height, width, status: status as ScrollStatus, auto, message };
}

export interface ScrollCaptureView {
  readonly progress: ScrollProgress;
  readonly finishing: boolean;
  readonly localError: string | null;
}

export type ScrollCaptureAction =
  | { readonly type: 'progress'; readonly progress: ScrollProgress }
  | { readonly type: 'auto-set'; readonly auto: boolean }
  | { readonly type: 'auto-refused' }
  | { readonly type: 'failed'; readonly message: string }
  | { readonly type: 'finishing' }
  | { readonly type: 'finish-failed'; readonly message: string };

export const INITIAL_VIEW: ScrollCaptureView = { progress: INITIAL_PROGRESS, finishing: false, localError: null };

export function scroll_capture_reducer(view: ScrollCaptureView, action: ScrollCaptureAction): ScrollCaptureView {
  switch (action.type) {
    case 'progress':
      return { ...view, progress: action.progress };
    case 'auto-set':
      return { ...view, localError: null, progress: { ...view.progress, auto: action.auto } };
    case 'auto-refused':
      return { ...view, localError: SCROLL_TEXT.needsAccessibility };
    case 'failed':
      return { ...view, localError: action.message };
    case 'finishing':
      return { ...view, finishing: true };
    case 'finish-failed':
      return { ...view, finishing: false, localError: action.message };
  }
}

/** The message line: the local error, else the report's message, else the status's text. */
export function message_line(view: ScrollCaptureView): string {
  return view.localError ?? view.progress.message ?? STATUS_TEXT[view.progress.status];
}

/** Whether the message line is a warning (amber). */
export function is_warning(view: ScrollCaptureView): boolean {
  return view.localError !== null || view.progress.status === 'lost' || view.progress.status === 'error';
}

/** "{width} × {height} px" with the locale's digit grouping; null before the first frame. */
export function size_line(progress: ScrollProgress, locale?: string): string | null {
  if (progress.height === 0) return null;
  const format = new Intl.NumberFormat(locale);
  return `${format.format(progress.width)} × ${format.format(progress.height)} px`;
}

export function shows_settings_button(view: ScrollCaptureView): boolean {
  return view.localError?.includes('Accessibility') ?? false;
}

export function can_finish(view: ScrollCaptureView): boolean {
  return !view.finishing && view.progress.height !== 0;
}

/** The file name Done asks for, in local time. */
export function scrolling_capture_name(now: Date): string {
  return captureName('Scrolling Screenshot', now);
}
