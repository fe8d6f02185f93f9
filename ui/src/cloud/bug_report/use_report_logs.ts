import { useEffect, useState } from 'react';
import { openable_link } from '../../common/openable_link';
import type { BugLogs } from './report_logs';
import { load_bug_logs, type LogsOutcome } from './logs_loader';

/** The report's logs as they are read: the first part while the rest comes, then all of it, or the sentence. */
export function useReportLogs(eventsUrl: string | null): LogsOutcome | null {
  const [outcome, setOutcome] = useState<LogsOutcome | null>(null);
  useEffect(() => {
    // The logs address comes from the backend; only a web address is fetched.
    const address = eventsUrl === null ? null : openable_link(eventsUrl);
    if (address === null) return;
    const abort = new AbortController();
    const partial = (logs: BugLogs) => !abort.signal.aborted && setOutcome({ ok: true, logs, complete: false });
    void load_bug_logs(address, { signal: abort.signal, onPartial: partial }).then((result) => !abort.signal.aborted && setOutcome(result));
    return () => abort.abort();
  }, [eventsUrl]);
  return outcome;
}
