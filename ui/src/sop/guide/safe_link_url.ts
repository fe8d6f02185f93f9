export * from '../../common/guide/safe_link_url';
