import { AnalyticsTable } from '../../cloud/analytics_table';
import { useBackendQuery } from '../../common/cloud/backend_scope';
import { CloudGate } from '../../common/cloud/cloud_gate';
import { CloudPage } from '../../common/cloud/cloud_page';
import { useCloud } from '../../common/cloud/cloud_context';
import { video_page_path } from '../../common/cloud/web_address';
import { Spinner } from '../../common/ui/spinner';

export const ANALYTICS_REASON = 'to see views and shares for the videos you share on Vantorix';

function AnalyticsList() {
  const { openWeb } = useCloud();
  const videos = useBackendQuery('videos:list');
  if (videos === undefined) {
    return (
      <div className="flex justify-center py-16 text-fg-subtle">
        <Spinner size="lg" label="Loading your videos" />
      </div>
    );
  }
  return <AnalyticsTable videos={videos} onOpenVideo={(id) => openWeb(video_page_path(id))} />;
}

/** Reach of the videos the user shares on Vantorix. */
export function AnalyticsScreen() {
  return (
    <CloudPage screen="analytics" title="Analytics" description="See reach at a glance, then open any video for completion data." webPath="/analytics">
      <CloudGate reason={ANALYTICS_REASON}>
        <AnalyticsList />
      </CloudGate>
    </CloudPage>
  );
}
