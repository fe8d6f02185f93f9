import { useState } from 'react';
import type { AccessLevel, Area } from '../../common/agent_areas';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { Segmented } from '../../common/ui/segmented';
import { app_config } from '../../desktop/app_config';
import { AdminCard, saved_at } from './admin_card';
import { limit_areas, read_limits } from './admin_model';

const LIMIT_LABELS: Readonly<Record<AccessLevel, string>> = { none: 'None', read: 'Read', edit: 'Edit (no limit)' };
const capital = (text: string) => `${text[0]?.toUpperCase() ?? ''}${text.slice(1)}`;

/** "AI agent permissions": the most any agent token may do in each area. */
export function LimitsSection({ answer }: { readonly answer: unknown }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const limits = read_limits(answer);
  const [cap, setCap] = useState(() => limits?.cap ?? null);
  const areas = limit_areas(app_config.features);
  if (limits === null || cap === null) return null;
  return (
    <AdminCard
      id="agent-limits"
      title="AI agent permissions"
      note="The most any user's AI agent token may do in each area. Tokens set higher are limited to this on every call, and their owners see that your limit applies. Edit means no limit."
    >
      <ul className="flex flex-col divide-y divide-line">
        {areas.map((entry) => (
          <li key={entry.area} className="flex items-center justify-between gap-4 py-2.5" data-limit-area={entry.area}>
            <span className="flex min-w-0 flex-col gap-0.5">
              <span className="text-sm font-medium text-fg">{entry.label}</span>
              <span className="text-xs text-fg-subtle">
                Read: {capital(entry.read)}. Edit: {capital(entry.edit)}.
              </span>
            </span>
            <Segmented
              label={entry.label}
              className="shrink-0"
              value={cap[entry.area]}
              onChange={(level) => setCap((c) => (c === null ? c : { ...c, [entry.area]: level }))}
              options={(['none', 'read', 'edit'] as const).map((level) => ({ value: level, label: LIMIT_LABELS[level] }))}
            />
          </li>
        ))}
      </ul>
      <div className="flex items-center justify-between gap-3">
        <p className="text-xs text-fg-subtle">{limits.updatedAt === null ? 'No limits saved: tokens can use whatever their owners allow.' : `Saved ${saved_at(limits.updatedAt)}.`}</p>
        <Button
          variant="primary"
          disabled={runner.busy}
          onClick={() =>
            void runner.run(
              () => client.mutation('adminSettings:saveMcpCap', { cap: Object.fromEntries(areas.map((entry) => [entry.area, cap[entry.area as Area]])) }),
              'AI agent limits saved. They apply to every token at once.',
              () => 'Could not save settings. Try again later.',
            )
          }
        >
          Save limits
        </Button>
      </div>
    </AdminCard>
  );
}
