import { useCallback, useState } from 'react';
import { useListen } from '../common/use_listen';
import { useWindowServices } from '../desktop/window_context';
import { CountdownBadge } from './countdown_badge';
import { fragmentQuery, readCountdownStart } from './fragment_query';
import { useTransparentPage } from '../common/transparent_page';

const COUNTDOWN_VALUE = 'countdown-value';

/** The countdown window: a large number over what is about to be captured; clicks pass through. */
export function CountdownView() {
  useTransparentPage();
  const { bridge } = useWindowServices();
  const [value, setValue] = useState(() => readCountdownStart(fragmentQuery(window.location.hash).get('n')));
  const listenValue = useCallback(
    (handler: (payload: unknown) => void) => bridge.listen(COUNTDOWN_VALUE, (message) => handler(message.payload)),
    [bridge],
  );
  useListen(listenValue, (payload) => {
    if (typeof payload === 'number' && Number.isFinite(payload)) setValue(payload > 0 ? payload : null);
  });
  return (
    <div data-view="CountdownView" className="pointer-events-none fixed inset-0 flex items-center justify-center">
      {value !== null && <CountdownBadge value={value} />}
    </div>
  );
}
