import { useEffect, useState } from 'react';

const CLOCK_MS = 30_000;

/** The clock "overdue" and "expired" are read against, moved on every 30 s. */
export function useClock(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), CLOCK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}
