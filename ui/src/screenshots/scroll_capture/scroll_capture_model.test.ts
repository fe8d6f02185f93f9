import { describe, expect, it } from 'vitest';
import {
  can_finish,
  INITIAL_VIEW,
  is_warning,
  message_line,
  read_scroll_progress,
  scroll_capture_reducer,
  scrolling_capture_name,
  shows_settings_button,
  size_line,
  type ScrollCaptureAction,
} from './scroll_capture_model';

const progress = (status: string, height = 0, message: string | null = null) => ({ height, width: 1280, status, auto: true, message });
const after = (...actions: ScrollCaptureAction[]) => actions.reduce(scroll_capture_reducer, INITIAL_VIEW);

describe('scroll capture progress', () => {
  it.each([
    [progress('idle', 10), true],
    [{ ...progress('error'), message: 'The screenshot failed: gone' }, true],
    [progress('sideways'), false],
    [{ ...progress('idle'), height: -1 }, false],
    [{ ...progress('idle'), height: 1.5 }, false],
    [{ ...progress('idle'), auto: 'yes' }, false],
    [{ ...progress('idle'), message: 3 }, false],
    [null, false],
    ['idle', false],
  ])('reads %j: %s', (payload, valid) => {
    expect(read_scroll_progress(payload) !== null).toBe(valid);
  });

  it.each([
    ['starting', 'Scroll inside the outline', false],
    ['scrolling', 'Capturing… keep scrolling', false],
    ['idle', 'Scroll down to add more', false],
    ['lost', 'Too fast: scroll back up a bit', true],
    ['full', 'Longest size reached. Press Done', false],
    ['end', 'Reached the end', false],
    ['error', 'The capture stopped', true],
  ])('says %s as "%s", amber %s', (status, text, amber) => {
    const view = after({ type: 'progress', progress: read_scroll_progress(progress(status, 5))! });
    expect(message_line(view)).toBe(text);
    expect(is_warning(view)).toBe(amber);
  });

  it('shows an error report’s message, and a local error over both', () => {
    const failed = after({ type: 'progress', progress: read_scroll_progress(progress('error', 0, 'The screenshot failed: gone'))! });
    expect(message_line(failed)).toBe('The screenshot failed: gone');
    const refused = scroll_capture_reducer(failed, { type: 'auto-refused' });
    expect(message_line(refused)).toBe('Auto-scroll needs Accessibility');
    expect(shows_settings_button(refused)).toBe(true);
    expect(is_warning(after({ type: 'failed', message: 'No scrolling capture is running' }))).toBe(true);
  });

  it('keeps the auto flag it set until the next report, and clears the local error', () => {
    const set = after({ type: 'auto-refused' }, { type: 'auto-set', auto: true });
    expect(set.progress.auto).toBe(true);
    expect(set.localError).toBeNull();
    expect(scroll_capture_reducer(set, { type: 'progress', progress: read_scroll_progress({ ...progress('end', 9), auto: false })! }).progress.auto).toBe(false);
  });

  it('lets Done run once there are rows and again after a failed finish', () => {
    expect(can_finish(INITIAL_VIEW)).toBe(false);
    const rows = after({ type: 'progress', progress: read_scroll_progress(progress('idle', 900))! });
    expect(can_finish(rows)).toBe(true);
    const finishing = scroll_capture_reducer(rows, { type: 'finishing' });
    expect(can_finish(finishing)).toBe(false);
    const failed = scroll_capture_reducer(finishing, { type: 'finish-failed', message: 'Nothing was captured' });
    expect(can_finish(failed)).toBe(true);
    expect(message_line(failed)).toBe('Nothing was captured');
  });

  it('groups the size’s digits by the locale and names the file by the local time', () => {
    expect(size_line(INITIAL_VIEW.progress, 'en-US')).toBeNull();
    expect(size_line({ ...INITIAL_VIEW.progress, width: 1280, height: 15000 }, 'en-US')).toBe('1,280 × 15,000 px');
    expect(size_line({ ...INITIAL_VIEW.progress, width: 1280, height: 15000 }, 'de-DE')).toBe('1.280 × 15.000 px');
    expect(scrolling_capture_name(new Date(2026, 2, 4, 9, 5, 7))).toBe('Vantorix Scrolling Screenshot 2026-03-04 at 09.05.07');
  });
});
