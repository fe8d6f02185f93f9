import { useState } from 'react';
import { Tabs } from '../../common/ui/tabs';
import { ReportComments, useReportComments } from './report_comments';
import { useBackendClient } from '../../common/cloud/backend_scope';
import type { ReportPage } from './report_page_model';
import { m_ss } from './report_text';

/** The report's comments and its recording's transcript, as two tabs of one card. */
export function DiscussionCard({ page, playheadMs, onSeek }: { readonly page: ReportPage; readonly playheadMs: number; readonly onSeek: (ms: number) => void }) {
  const [sideTab, setSideTab] = useState<'comments' | 'transcript'>('comments');
  const { comments, failed } = useReportComments(useBackendClient(), page.reportId);
  return (
    <div className="flex flex-col gap-3 rounded-xl border border-line bg-surface p-4 shadow-xs">
      <Tabs
        label="Discussion"
        className="border-b border-line"
        value={sideTab}
        onChange={setSideTab}
        tabs={[
          { id: 'comments', label: 'Comments', badge: comments.length },
          { id: 'transcript', label: 'Transcript' },
        ]}
      />
      {sideTab === 'comments' ? (
        <ReportComments reportId={page.reportId} comments={comments} failed={failed} playheadMs={playheadMs} onSeek={onSeek} />
      ) : page.transcript.kind === 'note' ? (
        <p className="text-sm text-fg-subtle">{page.transcript.text}</p>
      ) : (
        <ol className="flex max-h-80 flex-col gap-1.5 overflow-y-auto text-sm" data-transcript>
          {page.transcript.segments.map((segment, i) => (
            <li key={i} className="flex gap-2">
              <button type="button" className="w-10 shrink-0 text-xs text-primary tabular-nums" onClick={() => onSeek(segment.startMs)}>
                {m_ss(segment.startMs)}
              </button>
              <span className="text-fg">{segment.text}</span>
            </li>
          ))}
        </ol>
      )}
    </div>
  );
}
