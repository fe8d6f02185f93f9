import { useState } from 'react';
import { Tabs } from '../../common/ui/tabs';
import type { Header, RequestEvent } from './bug_logs';
import { m_ss } from './report_text';

const NO_BODIES = 'Bodies are captured only when the site turns them on.';
type DetailTab = 'headers' | 'payload' | 'response' | 'timing';

/** A size sent or received: B, then kB or MB with one decimal. */
export function transfer_size(bytes: number): string {
  if (bytes < 1000) return `${bytes} B`;
  if (bytes < 1_000_000) return `${(bytes / 1000).toFixed(1)} kB`;
  return `${(bytes / 1_000_000).toFixed(1)} MB`;
}

/** A header's value as the detail shows it: a redacted one names its rule instead, when the snippet named one. */
export function header_text(header: Header): string {
  if (header.redacted === null) return header.value;
  // The snippet marks a value redacted by `true` when no rule of the site's own did it.
  return header.redacted === 'redacted' ? 'Redacted' : `Redacted by rule ${header.redacted}`;
}

function HeaderList({ title, headers }: { readonly title: string; readonly headers: readonly Header[] }) {
  if (headers.length === 0) return null;
  return (
    <div className="flex flex-col gap-1">
      <p className="text-xs font-medium text-fg-muted">{title}</p>
      <dl className="grid grid-cols-[12rem_1fr] gap-x-3 gap-y-0.5 font-mono text-xs">
        {headers.map((header, i) => (
          <div key={`${i}-${header.name}`} className="contents">
            <dt className="truncate text-fg-subtle">{header.name}</dt>
            <dd className={header.redacted === null ? 'break-all text-fg' : 'text-fg-faint italic'}>{header_text(header)}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

function Body({ text }: { readonly text: string | null }) {
  return text === null ? (
    <p className="text-xs text-fg-subtle">{NO_BODIES}</p>
  ) : (
    <pre className="max-h-64 overflow-auto rounded-md bg-surface-sunken p-2 font-mono text-xs whitespace-pre-wrap break-all text-fg">{text}</pre>
  );
}

/** One request of the network log: its headers, bodies and timing, all drawn as text. */
export function RequestDetail({ request }: { readonly request: RequestEvent }) {
  const [tab, setTab] = useState<DetailTab>('headers');
  const facts = [
    request.failedText !== null ? `Failed: ${request.failedText}` : request.status === null ? null : `${request.status} ${request.statusText}`.trim(),
    [request.type, request.mimeType].filter((part) => part !== '').join(' · ') || null,
    request.graphql === null ? null : `GraphQL ${request.graphql}`,
    `Started at ${m_ss(request.t)}`,
  ].filter((fact) => fact !== null);
  return (
    <div className="flex flex-col gap-3 rounded-lg border border-line p-3" data-request-detail>
      <p className="truncate font-mono text-xs text-fg" title={request.url}>
        {request.method} {request.url}
      </p>
      <Tabs
        label="Request"
        className="border-b border-line"
        value={tab}
        onChange={setTab}
        tabs={[
          { id: 'headers', label: 'Headers' },
          { id: 'payload', label: 'Payload' },
          { id: 'response', label: 'Response' },
          { id: 'timing', label: 'Timing' },
        ]}
      />
      {tab === 'headers' ? (
        <div className="flex flex-col gap-3">
          <p className="text-xs text-fg-subtle">{facts.join(' · ')}</p>
          <HeaderList title="Request headers" headers={request.requestHeaders} />
          <HeaderList title="Response headers" headers={request.responseHeaders} />
        </div>
      ) : tab === 'payload' ? (
        <Body text={request.requestBody} />
      ) : tab === 'response' ? (
        <Body text={request.responseBody} />
      ) : (
        <dl className="grid grid-cols-[8rem_1fr] gap-y-0.5 text-xs">
          <dt className="text-fg-subtle">Duration</dt>
          <dd className="text-fg tabular-nums">{request.durationMs === null ? '—' : `${request.durationMs} ms`}</dd>
          <dt className="text-fg-subtle">Sent</dt>
          <dd className="text-fg tabular-nums">{request.requestBytes === null ? '—' : transfer_size(request.requestBytes)}</dd>
          <dt className="text-fg-subtle">Received</dt>
          <dd className="text-fg tabular-nums">{request.responseBytes === null ? '—' : transfer_size(request.responseBytes)}</dd>
        </dl>
      )}
    </div>
  );
}
