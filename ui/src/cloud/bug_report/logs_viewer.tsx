import { Copy, FileDown } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { is_canceled_save, save_blob } from '../../common/cloud/host_adapter';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Checkbox } from '../../common/ui/checkbox';
import { Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Tabs } from '../../common/ui/tabs';
import { toast } from '../../common/ui/toast';
import type { LogEvent, RequestEvent } from './bug_logs';
import { IS_ERROR, IS_FAILED_REQUEST, IS_WARNING } from './log_events';
import { LOG_ROW_HEIGHT, window_bounds } from './log_rows_window';
import type { BugLogs } from './report_logs';
import { curl_command, har_blob, har_file_name } from './har_export';
import { m_ss } from './report_text';
import { RequestDetail } from './request_detail';
import { use_log_rows_window } from './use_log_rows_window';

export const ROW_CAP = 1500;
const LOGS_READING = 'Reading the rest of the logs…';
type LogTab = 'info' | 'console' | 'network' | 'actions' | 'backend';

function target_of(event: Extract<LogEvent, { kind: 'action' }>): string {
  return event.target.name ?? event.target.role ?? event.target.selector ?? 'the page';
}

/** An action in words, as the Actions tab lists it. */
export function action_text(event: Extract<LogEvent, { kind: 'action' }>): string {
  switch (event.action) {
    case 'click':
      return `Clicked ${target_of(event)}`;
    case 'input': {
      if (event.target.protected) return `Typed in a protected field (${target_of(event)})`;
      const n = event.length ?? 0;
      return `Typed ${n} ${n === 1 ? 'character' : 'characters'} in ${target_of(event)}`;
    }
    case 'submit':
      return `Submitted ${target_of(event)}`;
    case 'key':
      return `Pressed ${event.key ?? 'a shortcut'}`;
    case 'visibility':
      return event.state === 'hidden' ? 'Left the tab' : 'Came back to the tab';
    default:
      return event.action;
  }
}

function path_of(address: string): string {
  try {
    return new URL(address).pathname;
  } catch {
    return address;
  }
}

/** A navigation in words: "Opened" for the page's load, else "Went to", with its title and path. */
export function navigation_text(event: Extract<LogEvent, { kind: 'navigation' }>): string {
  const where = [event.title, path_of(event.url)].filter((part) => part !== '').join(' · ');
  return `${event.transition === 'load' ? 'Opened' : 'Went to'} ${where}`;
}

function row_text(event: LogEvent): string {
  switch (event.kind) {
    case 'console':
      return event.text;
    case 'exception':
      return `${event.name}: ${event.message}`;
    case 'request':
      return `${event.method} ${event.url}`;
    case 'action':
      return action_text(event);
    case 'navigation':
      return navigation_text(event);
  }
}

export interface LogsViewerProps {
  readonly logs: BugLogs;
  /** False while the file is still being read: what is shown is its first part. */
  readonly complete: boolean;
  readonly title: string;
  readonly playheadMs: number;
  readonly environment: readonly [string, string][];
  readonly onSeek: (ms: number) => void;
  /** The time of the step the user selected: the rows near it are shown and marked. */
  readonly focusMs: number | null;
}

// Rows within this of a selected step are marked, and the first of them is scrolled to.
const STEP_NEAR_MS = 5000;

/** The report's console, network and action logs, filtered, capped and exportable. */
export function LogsViewer({ logs, complete, title, playheadMs, environment, onSeek, focusMs }: LogsViewerProps) {
  const { host } = useCloud();
  const [tab, setTab] = useState<LogTab>('console');
  const [level, setLevel] = useState<'all' | 'warnings' | 'errors'>('all');
  const [failedOnly, setFailedOnly] = useState(false);
  const [filter, setFilter] = useState('');
  const [follow, setFollow] = useState(false);
  const [opened, setOpened] = useState<RequestEvent | null>(null);
  const events = logs.events;
  // Positions of the events in each tab: the counts and the filters by level read the index, and
  // only a text filter or the rows shown read events whole.
  const consoleRows = useMemo(() => events.of_kinds('console', 'exception'), [events]);
  const requests = useMemo(() => events.of_kinds('request'), [events]);
  const actions = useMemo(() => events.of_kinds('action', 'navigation'), [events]);
  // The player moves the playhead several times a second; counts and filters over the whole log are made once.
  const errors = useMemo(() => consoleRows.filter((i) => events.has(i, IS_ERROR)).length, [events, consoleRows]);
  const failed = useMemo(() => requests.filter((i) => events.has(i, IS_FAILED_REQUEST)).length, [events, requests]);
  const query = filter.trim().toLowerCase();
  const rows = useMemo(() => {
    const base = tab === 'console' ? consoleRows : tab === 'network' ? requests : tab === 'actions' ? actions : [];
    const shown = tab === 'console' && level === 'errors' ? IS_ERROR : tab === 'console' && level === 'warnings' ? IS_ERROR | IS_WARNING : tab === 'network' && failedOnly ? IS_FAILED_REQUEST : 0;
    return base.filter((i) => (shown === 0 || events.has(i, shown)) && (query === '' || row_text(events.at(i)).toLowerCase().includes(query)));
  }, [events, consoleRows, requests, actions, tab, level, failedOnly, query]);
  const capped = Math.min(rows.length, ROW_CAP);
  const { listRef, range, scrollToRow } = use_log_rows_window(capped);
  const current = follow ? rows.findLastIndex((i) => events.time(i) <= playheadMs) : -1;
  const nearFocus = focusMs === null ? -1 : rows.findIndex((i) => events.time(i) >= focusMs - STEP_NEAR_MS);
  // The row to bring into view: the one at the playhead while following the video, else the first near the selected step.
  const target = current >= 0 ? current : nearFocus;
  useEffect(() => {
    if (target >= 0 && target < ROW_CAP) scrollToRow(target);
  }, [target, tab, scrollToRow]);
  // Only the rows in view and some around them are drawn; the space of the others is kept.
  const [first, end] = window_bounds(range, capped);
  const metadataText = logs.metadata.map(([key, value]) => `${key}: ${typeof value === 'string' ? value : JSON.stringify(value)}`).join('\n');
  const saveHar = () =>
    save_blob(host, har_blob(logs), har_file_name(title)).catch((error: unknown) => {
      if (!is_canceled_save(error)) toast.error("Couldn't save the file.");
    });
  const copyCurl = (request: RequestEvent) =>
    host.copyText(curl_command(request)).then(
      () => toast.success('cURL copied'),
      () => toast.error("Couldn't copy."),
    );
  const visited = useMemo(() => {
    const urls = logs.page.url === '' ? [] : [logs.page.url];
    for (const i of events.of_kinds('navigation')) {
      if (urls.length >= 200) break;
      const url = (events.at(i) as Extract<LogEvent, { kind: 'navigation' }>).url;
      if (url !== '') urls.push(url);
    }
    return urls;
  }, [logs, events]);
  return (
    <section className="flex min-h-0 flex-col gap-3 rounded-xl border border-line bg-surface p-4 shadow-xs" data-logs-viewer={complete ? 'complete' : 'reading'}>
      <Tabs
        label="Logs"
        className="border-b border-line"
        value={tab}
        onChange={setTab}
        tabs={[
          { id: 'info', label: 'Info' },
          { id: 'console', label: 'Console', badge: <span className={cn(errors > 0 && 'text-danger')}>{errors > 0 ? errors : consoleRows.length}</span> },
          { id: 'network', label: 'Network', badge: <span className={cn(failed > 0 && 'text-danger')}>{failed > 0 ? failed : requests.length}</span> },
          { id: 'actions', label: 'Actions' },
          { id: 'backend', label: 'Backend' },
        ]}
      />
      {tab === 'backend' ? (
        <div className="rounded-lg border border-dashed border-line-strong px-4 py-6 text-center">
          <p className="text-sm font-medium text-fg">Connect your backend logs</p>
          <p className="text-xs text-fg-subtle">Coming soon: server logs and traces (OpenTelemetry trace IDs or a server SDK) matched to the requests in this recording.</p>
        </div>
      ) : tab === 'info' ? (
        <div className="flex flex-col gap-3 text-sm">
          <dl className="grid grid-cols-[10rem_1fr] gap-x-3 gap-y-1">
            {environment.map(([key, value]) => (
              <div key={key} className="contents">
                <dt className="text-fg-subtle">{key}</dt>
                <dd className="break-all text-fg">{value}</dd>
              </div>
            ))}
          </dl>
          <div>
            <p className="mb-1 text-xs font-medium text-fg-muted">Visited URLs</p>
            <ul className="text-xs text-fg">
              {visited.map((url, i) => (
                <li key={`${i}-${url}`} className="truncate">
                  {url}
                </li>
              ))}
            </ul>
          </div>
          {logs.metadata.length > 0 && (
            <div data-custom-metadata>
              <div className="mb-1 flex items-center justify-between">
                <p className="text-xs font-medium text-fg-muted">Custom metadata</p>
                <Button
                  size="xs"
                  variant="ghost"
                  onClick={() =>
                    void host.copyText(metadataText).then(
                      () => toast.success('Metadata copied'),
                      () => toast.error("Couldn't copy."),
                    )
                  }
                >
                  <Copy />
                  Copy all
                </Button>
              </div>
              <pre className="overflow-x-auto rounded-md bg-surface-sunken p-2 font-mono text-xs whitespace-pre-wrap text-fg">{metadataText}</pre>
            </div>
          )}
        </div>
      ) : (
        <>
          <div className="flex items-center gap-2">
            {tab === 'console' && (
              <Segmented
                label="Level"
                value={level}
                onChange={setLevel}
                options={[
                  { value: 'all', label: 'All' },
                  { value: 'warnings', label: 'Warnings' },
                  { value: 'errors', label: 'Errors' },
                ]}
              />
            )}
            {tab === 'network' && <Checkbox label="Failed only" checked={failedOnly} onCheckedChange={setFailedOnly} />}
            <Input aria-label="Filter" placeholder="Filter" className="h-8 max-w-56" value={filter} onChange={(event) => setFilter(event.target.value)} />
            <Checkbox label="Follow video" checked={follow} onCheckedChange={setFollow} className="ml-auto" />
            {tab === 'network' && (
              <Button size="sm" disabled={!complete} onClick={() => void saveHar()}>
                <FileDown />
                HAR
              </Button>
            )}
          </div>
          {!complete && <p className="text-xs text-fg-subtle">{LOGS_READING}</p>}
          {logs.droppedEvents > 0 && <p className="text-xs text-fg-subtle">{logs.droppedEvents} older events were left out to keep the log small.</p>}
          {rows.length === 0 ? (
            <p className="py-6 text-center text-sm text-fg-subtle">{query !== '' || level !== 'all' || failedOnly ? 'Nothing here with these filters' : 'Nothing here'}</p>
          ) : (
            <ul ref={listRef} className="relative max-h-96 overflow-y-auto font-mono text-xs" data-log-rows={tab}>
              {first > 0 && <li aria-hidden="true" style={{ height: first * LOG_ROW_HEIGHT }} />}
              {rows.slice(first, end).map((position, k) => {
                const i = first + k;
                const event = events.at(position);
                const marked = events.has(position, IS_ERROR | IS_FAILED_REQUEST);
                const nearStep = focusMs !== null && Math.abs(event.t - focusMs) <= STEP_NEAR_MS;
                return (
                <li
                  key={position}
                  data-log-row={event.kind}
                  data-failed={marked ? 'true' : undefined}
                  data-near-step={nearStep ? 'true' : undefined}
                  className={cn(
                    'flex h-8 items-center gap-2 border-b border-line px-2',
                    marked && 'bg-danger-soft text-danger-soft-fg',
                    nearStep && !marked && 'bg-primary-soft',
                    i === current && 'ring-2 ring-primary ring-inset',
                  )}
                >
                  <button type="button" className="shrink-0 text-fg-subtle tabular-nums hover:text-primary" onClick={() => onSeek(event.t)}>
                    {m_ss(event.t)}
                  </button>
                  {event.kind === 'request' && <span className="shrink-0 tabular-nums">{event.failedText !== null ? `Failed: ${event.failedText}` : (event.status ?? '')}</span>}
                  {event.kind === 'request' ? (
                    <button
                      type="button"
                      aria-expanded={opened === event}
                      className="min-w-0 flex-1 truncate text-left hover:underline"
                      onClick={() => setOpened((was) => (was === event ? null : event))}
                    >
                      {row_text(event)}
                    </button>
                  ) : (
                    <span className="min-w-0 flex-1 truncate">{row_text(event)}</span>
                  )}
                  {event.kind === 'request' && (
                    <Button size="icon-xs" variant="ghost" aria-label="Copy as cURL" title="cURL" onClick={() => void copyCurl(event)}>
                      <Copy />
                    </Button>
                  )}
                </li>
                );
              })}
              {end < capped && <li aria-hidden="true" style={{ height: (capped - end) * LOG_ROW_HEIGHT }} />}
            </ul>
          )}
          {rows.length > ROW_CAP && <p className="text-xs text-fg-subtle">{rows.length - ROW_CAP} more rows. Filter to narrow them down.</p>}
          {tab === 'network' && opened !== null && <RequestDetail request={opened} />}
        </>
      )}
    </section>
  );
}
