import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { AdminCard, saved_at } from './admin_card';
import { KIVVEL_CHIPS, type LeadsOverview } from './admin_model';

/** "Demo leads": people who entered the demo site, and their hand-over to the CRM. */
export function DemoLeadsSection({ overview }: { readonly overview: LeadsOverview }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const note = `People who entered the demo site with an email code. ${
    overview.kivvelConfigured ? 'New leads are sent to Kivvel CRM, tagged as Vantorix demo leads.' : 'Set KIVVEL_API_KEY and KIVVEL_API_URL in Convex to send them to Kivvel CRM.'
  }`;
  return (
    <AdminCard id="demo-leads" title="Demo leads" note={note}>
      <div className="flex flex-wrap gap-2">
        {overview.counters.map((counter) => (
          <Badge key={counter}>{counter}</Badge>
        ))}
        <Badge tone="primary">{overview.aiToday}</Badge>
      </div>
      {overview.leads.length === 0 ? (
        <p className="text-sm text-fg-subtle">No demo visitors yet.</p>
      ) : (
        <table className="w-full text-left text-sm">
          <thead className="text-xs text-fg-subtle">
            <tr>
              {['Name', 'Email', 'Entered', 'Activity', 'Kivvel'].map((column) => (
                <th key={column} className="py-1.5 font-medium">
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          <tbody className="divide-y divide-line">
            {overview.leads.map((lead) => (
              <tr key={lead.id} data-lead={lead.id}>
                <td className="py-2">
                  {lead.name}
                  {lead.marketingConsent && <Badge className="ml-2">Tips opt-in</Badge>}
                </td>
                <td className="py-2">
                  <a className="text-primary hover:underline" href={`mailto:${encodeURIComponent(lead.email).replace('%40', '@')}`}>
                    {lead.email}
                  </a>
                </td>
                <td className="py-2 text-xs text-fg-muted">{[lead.firstVerifiedAt === null ? '' : saved_at(lead.firstVerifiedAt), lead.country, lead.source].filter(Boolean).join(' · ')}</td>
                <td className="py-2 text-xs text-fg-muted">{lead.events7d === 1 ? '1 event' : `${lead.events7d} events`}</td>
                <td className="flex items-center gap-2 py-2">
                  <Badge tone={lead.kivvelStatus === 'synced' ? 'success' : lead.kivvelStatus === 'failed' ? 'danger' : 'neutral'} title={lead.kivvelError ?? undefined}>
                    {KIVVEL_CHIPS[lead.kivvelStatus]}
                  </Badge>
                  {overview.kivvelConfigured && lead.kivvelStatus !== 'synced' && lead.kivvelStatus !== 'pending' && (
                    <Button size="xs" disabled={runner.busy} onClick={() => void runner.run(() => client.mutation('demoLeads:retryKivvel', { leadId: lead.id }), 'Sending to Kivvel', () => "That didn't work.")}>
                      Send
                    </Button>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </AdminCard>
  );
}
