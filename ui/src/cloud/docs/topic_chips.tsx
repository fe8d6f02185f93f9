import { TOPIC_TYPE_TEXTS, type TopicType } from '../../common/docs/article_types';
import { Badge } from '../../common/ui/badge';

/** An article's topic types as chips, in their canonical order. */
export function TopicChips({ types }: { readonly types: readonly TopicType[] }) {
  return types.map((type) => (
    <Badge key={type} tone="primary">
      {TOPIC_TYPE_TEXTS[type].label}
    </Badge>
  ));
}
