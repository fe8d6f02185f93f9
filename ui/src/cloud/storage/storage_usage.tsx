import { HardDrive } from 'lucide-react';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { PLACES } from '../../common/platform_names';
import { Button } from '../../common/ui/button';
import { SettingsHeading } from '../../common/ui/settings_section';
import { useWebFeature } from '../../common/cloud/use_web_switches';
import { read_storage_usage, storage_rows, storage_size_text } from './storage_size';

const STORAGE_USAGE = 'storage:usage';

/**
 * What this library keeps on the web application, by kind. Nothing until the backend has
 * answered, and nothing when it fails or the web application turned the section off.
 */
export function StorageUsage() {
  const cloud = useCloud();
  const on = useWebFeature(cloud.settings?.webUrl, 'storageUsage', 'lenient');
  const query = useOptionalQuery(on && backend_ready(cloud) ? cloud.client : null, STORAGE_USAGE);
  if (query.status !== 'answered') return null;
  const usage = read_storage_usage(query.answer);
  return (
    <div className="flex flex-col" data-storage-usage>
      <SettingsHeading title="Storage used" />
      <div className="mx-5 flex flex-col gap-3 rounded-lg border border-line px-4 py-3">
        <div className="flex items-baseline justify-between gap-4">
          <span className="text-sm font-medium text-fg">This library on Vantorix</span>
          <span className="text-sm font-semibold text-fg tabular-nums" data-storage-total>
            {storage_size_text(usage.totalBytes)}
          </span>
        </div>
        <dl className="flex flex-col gap-1.5 border-t border-line pt-3">
          {storage_rows(usage).map((row) => (
            <div key={row.label} className="flex items-baseline justify-between gap-4 text-sm" data-storage-row={row.label}>
              <dt className="text-fg-muted">{row.label}</dt>
              <dd className="text-fg tabular-nums">{row.size}</dd>
            </div>
          ))}
        </dl>
        <p className="text-xs text-fg-subtle">
          Desktop recordings keep their editing files on {PLACES.this_computer}; only the published video is uploaded.
        </p>
        <div>
          <Button size="sm" variant="outline" onClick={() => cloud.openWeb('/settings/storage')}>
            <HardDrive aria-hidden />
            Storage on Vantorix
          </Button>
        </div>
      </div>
    </div>
  );
}
