import { TabEmpty, TabSection } from './tab_section';
import { date_time, type WorkspaceTabProps } from './workspace_tab_props';

/** What happened in the workspace, newest as the backend orders it. */
export function ActivityTab({ detail }: WorkspaceTabProps) {
  return (
    <TabSection title="Client activity">
      {detail.events.length === 0 ? (
        <TabEmpty>Nothing has happened in this workspace yet.</TabEmpty>
      ) : (
        <ul className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
          {detail.events.map((event) => (
            <li key={event.id} className="flex items-center gap-3 px-4 py-2.5 text-sm">
              <span className="min-w-0 flex-1 text-fg">{event.detail}</span>
              <span className="text-xs text-fg-subtle">{event.actor}</span>
              {event.at !== null && <span className="w-40 text-right text-xs tabular-nums text-fg-subtle">{date_time(event.at)}</span>}
            </li>
          ))}
        </ul>
      )}
    </TabSection>
  );
}
