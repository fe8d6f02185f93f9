import { ShieldAlert } from 'lucide-react';
import { Component, type ReactNode } from 'react';
import { useBackendQuery } from '../../common/cloud/backend_scope';
import { CloudGates } from '../../common/cloud/cloud_gates';
import { CloudPage } from '../../common/cloud/cloud_page';
import { EmptyState } from '../../common/ui/empty_state';
import { app_config } from '../../desktop/app_config';
import { useNavigate } from '../../desktop/router/router_context';
import { read_bug_capture, read_leads, read_transcription } from './admin_model';
import { BugCaptureSection } from './bug_capture_section';
import { DemoLeadsSection } from './demo_leads_section';
import { GiphySection } from './giphy_section';
import { LimitsSection } from './limits_section';
import { TranscriptionSection } from './transcription_section';

/** Draws nothing when its part fails: the bug-capture section is left out when its query fails. */
class HiddenOnFailure extends Component<{ readonly children: ReactNode }, { readonly failed: boolean }> {
  override state = { failed: false };
  static getDerivedStateFromError() {
    return { failed: true };
  }
  override render() {
    return this.state.failed ? null : this.props.children;
  }
}

function BugCapture() {
  const capture = read_bug_capture(useBackendQuery('adminSettings:bugCapture'));
  return capture === null || !capture.linksEnabled ? null : <BugCaptureSection capture={capture} />;
}

function AdminSections() {
  const transcription = useBackendQuery('adminSettings:transcription');
  const limits = useBackendQuery('adminSettings:mcpCap');
  const giphy = useBackendQuery('adminSettings:giphy');
  const leads = read_leads(useBackendQuery('demoLeads:overview'));
  if (transcription === undefined) return <p className="py-10 text-center text-sm text-fg-subtle">Loading…</p>;
  const settings = read_transcription(transcription);
  if (settings === null) {
    return <EmptyState boxed icon={<ShieldAlert />} title="This page is for installation admins" body="Ask the person who runs this installation to add you to ADMIN_USER_IDS or ADMIN_EMAILS." />;
  }
  return (
    <div className="flex flex-col gap-5">
      <TranscriptionSection settings={settings} />
      {app_config.features.mcp && limits !== undefined && <LimitsSection answer={limits} />}
      {app_config.features.mediaOverlays && giphy !== undefined && <GiphySection answer={giphy} />}
      <HiddenOnFailure>
        <BugCapture />
      </HiddenOnFailure>
      {leads !== null && (leads.leads.length > 0 || leads.kivvelConfigured) && <DemoLeadsSection overview={leads} />}
    </div>
  );
}

/** Admin settings: what applies to every account on the Vantorix site. */
export function AdminScreen() {
  const navigate = useNavigate();
  return (
    <CloudPage screen="admin" title="Admin settings" description="Settings here apply to every account on your Vantorix site, such as the transcription provider for shared videos." webPath="/admin">
      <p className="mb-5 text-sm text-fg-subtle">
        Transcription on this computer (Whisper) is set in{' '}
        <button type="button" className="font-medium text-primary hover:underline" onClick={() => navigate({ name: 'settings', section: 'transcription' })}>
          Settings → Transcription
        </button>
        .
      </p>
      <CloudGates
        reason="as an admin to change your Vantorix site's settings"
        feature={{ key: 'adminSettings', title: "Admin settings aren't turned on for your Vantorix site", body: 'Whoever runs your Vantorix site can turn them on (NEXT_PUBLIC_FEATURE_ADMIN_SETTINGS).' }}
        what="admin settings"
      >
        <AdminSections />
      </CloudGates>
    </CloudPage>
  );
}
