import { useCallback, useEffect, useState } from 'react';
import { useListen } from '../common/use_listen';
import { useWindowServices } from '../desktop/window_context';
import { CountdownBadge } from './countdown_badge';
import { COUNTDOWN_SHOWN_EVENT } from './countdown_events';
import { fragmentQuery, readCountdownStart } from './fragment_query';
import { PANEL_BACKDROP, useTransparentPage } from '../common/transparent_page';

const COUNTDOWN_VALUE = 'countdown-value';
const RECORDER_WINDOW = 'recorder';

/** The countdown window: a large number over what is about to be captured; clicks pass through. */
export function CountdownView() {
  useTransparentPage(PANEL_BACKDROP);
  const { bridge } = useWindowServices();
  const [value, setValue] = useState(() => readCountdownStart(fragmentQuery(window.location.hash).get('n')));
  const listenValue = useCallback(
    (handler: (payload: unknown) => void) => bridge.listen(COUNTDOWN_VALUE, (message) => handler(message.payload)),
    [bridge],
  );
  // The bar begins its count once this window shows on screen: after the desktop put it there
  // (the page is visible) and a frame of its number was drawn.
  useEffect(() => {
    let frame = 0;
    const tell = () => void bridge.emitTo(RECORDER_WINDOW, COUNTDOWN_SHOWN_EVENT, null).catch(() => undefined);
    const whenVisible = () => {
      if (document.visibilityState !== 'visible') return;
      document.removeEventListener('visibilitychange', whenVisible);
      frame = requestAnimationFrame(() => (frame = requestAnimationFrame(tell)));
    };
    document.addEventListener('visibilitychange', whenVisible);
    whenVisible();
    return () => {
      document.removeEventListener('visibilitychange', whenVisible);
      cancelAnimationFrame(frame);
    };
  }, [bridge]);
  useListen(listenValue, (payload) => {
    if (typeof payload === 'number' && Number.isFinite(payload)) setValue(payload > 0 ? payload : null);
  });
  return (
    <div data-view="CountdownView" className="pointer-events-none fixed inset-0 flex items-center justify-center">
      {value !== null && <CountdownBadge value={value} />}
    </div>
  );
}
