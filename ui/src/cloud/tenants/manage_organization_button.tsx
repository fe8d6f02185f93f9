import { Settings2 } from 'lucide-react';
import { useCloud } from '../../common/cloud/cloud_context';
import { Button } from '../../common/ui/button';
import { MenuItem } from '../../common/ui/menu';

const LABEL = 'Manage organization';
const ORGANIZATION_SETTINGS = '/settings/organization';

/** Opens the organisation's settings on the web application; a button in Settings, an entry in the switcher's menu. */
export function ManageOrganizationButton({ variant, onDone }: { readonly variant: 'button' | 'menu'; readonly onDone?: () => void }) {
  const { openWeb } = useCloud();
  const manage = () => {
    openWeb(ORGANIZATION_SETTINGS);
    onDone?.();
  };
  if (variant === 'menu') {
    return (
      <MenuItem icon={<Settings2 />} onSelect={manage}>
        {LABEL}
      </MenuItem>
    );
  }
  return (
    <Button size="sm" variant="outline" onClick={manage}>
      <Settings2 aria-hidden />
      {LABEL}
    </Button>
  );
}
